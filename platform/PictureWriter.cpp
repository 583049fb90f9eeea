// Writing pictures as GIF and as JPEG.
#include "platform/PictureWriter.h"

#include "platform/core/FileReplace.h"

#include <QPainter>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <span>

#include <gif_lib.h>
#include <jpeglib.h>

namespace tavo {

namespace {

// Neither format keeps an alpha channel: what is transparent shows as on a white page.
QImage OnWhite(const QImage& picture) {
    if (!picture.hasAlphaChannel()) return picture.convertToFormat(QImage::Format_RGB32);
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, picture);
    p.end();
    return flat;
}

int GifToBuffer(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

bool WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::span<const uint8_t> part(bytes);
    return ReplaceFileWhole(path, std::span<const std::span<const uint8_t>>(&part, 1)) ==
           ReplaceOutcome::Written;
}

} // namespace

std::optional<std::vector<uint8_t>> EncodeGif(const QImage& picture) {
    if (picture.isNull() || picture.width() > 65535 || picture.height() > 65535) return {};
    const QImage indexed = OnWhite(picture).convertToFormat(QImage::Format_Indexed8);
    const QList<QRgb> table = indexed.colorTable();
    if (table.isEmpty() || table.size() > 256) return {};
    // The colour map of a GIF has a power of two entries, at least two.
    int mapSize = 2;
    while (mapSize < table.size()) mapSize *= 2;
    std::vector<GifColorType> colours(static_cast<size_t>(mapSize), GifColorType{0, 0, 0});
    for (int i = 0; i < table.size(); ++i)
        colours[static_cast<size_t>(i)] = {static_cast<GifByteType>(qRed(table[i])),
                                           static_cast<GifByteType>(qGreen(table[i])),
                                           static_cast<GifByteType>(qBlue(table[i]))};
    ColorMapObject* map = GifMakeMapObject(mapSize, colours.data());
    if (!map) return {};

    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, GifToBuffer, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return {};
    }
    bool ok =
        EGifPutScreenDesc(gif, indexed.width(), indexed.height(), map->BitsPerPixel, 0, map) ==
            GIF_OK &&
        EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<size_t>(indexed.width()));
    for (int y = 0; ok && y < indexed.height(); ++y) {
        const uchar* row = indexed.constScanLine(y);
        std::copy(row, row + indexed.width(), line.begin());
        ok = EGifPutLine(gif, line.data(), indexed.width()) == GIF_OK;
    }
    // Closing writes the trailer and frees the file in every case.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    if (!ok) return {};
    return out;
}

namespace {

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

void JpegFailed(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->back, 1);
}
void JpegQuiet(j_common_ptr, int) {}

// The compression itself, with nothing in it that a jump out of the library would skip
// destroying: the rows and the output buffer belong to the caller.
bool CompressJpeg(const QImage& rgb, int quality, int smoothing, unsigned char** buffer,
                  unsigned long* size) {
    jpeg_compress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFailed;
    errors.manager.emit_message = JpegQuiet;
    if (setjmp(errors.back)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::clamp(quality, 0, 100), TRUE);
    info.smoothing_factor = std::clamp(smoothing, 0, 100);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::optional<std::vector<uint8_t>> EncodeJpeg(const QImage& picture, int quality, int smoothing) {
    if (picture.isNull() || picture.width() > 65500 || picture.height() > 65500) return {};
    const QImage rgb = OnWhite(picture).convertToFormat(QImage::Format_RGB888);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = CompressJpeg(rgb, quality, smoothing, &buffer, &size);
    std::optional<std::vector<uint8_t>> out;
    if (ok && buffer) out.emplace(buffer, buffer + size);
    std::free(buffer);
    return out;
}

bool SaveAsGif(const QImage& picture, const std::string& path) {
    const auto bytes = EncodeGif(picture);
    return bytes && WriteWhole(path, *bytes);
}

bool SaveAsJpeg(const QImage& picture, const std::string& path, int quality, int smoothing) {
    const auto bytes = EncodeJpeg(picture, quality, smoothing);
    return bytes && WriteWhole(path, *bytes);
}

} // namespace tavo
