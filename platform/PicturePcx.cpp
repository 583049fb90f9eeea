// PCX: a 128-byte header, run-length coded scan lines of all planes, and for
// 256 colours a palette after a 12 byte at the end of the file.
#include "platform/PicturePcx.h"

#include <vector>

namespace tavo {

namespace {

constexpr size_t HeaderSize = 128;
constexpr int MaxSide = 16384;

uint16_t U16(const uint8_t* p, size_t off) {
    return static_cast<uint16_t>(p[off] | (p[off + 1] << 8));
}

} // namespace

QImage ReadPcx(const uint8_t* data, size_t size) {
    if (size < HeaderSize || data[0] != 0x0A || data[2] > 1) return {};
    const int bits = data[3];
    const int planes = data[65];
    const int width = U16(data, 8) - U16(data, 4) + 1;
    const int height = U16(data, 10) - U16(data, 6) + 1;
    const size_t bytesPerLine = U16(data, 66);
    const bool rle = data[2] == 1;
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide || bytesPerLine == 0)
        return {};
    const bool paletted =
        (bits == 1 && (planes == 1 || planes == 2 || planes == 3 || planes == 4)) ||
        ((bits == 2 || bits == 4 || bits == 8) && planes == 1);
    const bool truecolor = bits == 8 && (planes == 3 || planes == 4);
    if (!paletted && !truecolor) return {};
    if (bytesPerLine * 8 < static_cast<size_t>(width) * bits) return {};

    // Decode all scan lines; a run may cross from one line into the next.
    const size_t lineBytes = bytesPerLine * planes;
    std::vector<uint8_t> pixels(lineBytes * height, 0);
    size_t in = HeaderSize, out = 0;
    while (out < pixels.size() && in < size) {
        uint8_t b = data[in++];
        size_t count = 1;
        if (rle && (b & 0xC0) == 0xC0) {
            count = b & 0x3F;
            if (in >= size) break;
            b = data[in++];
        }
        for (; count > 0 && out < pixels.size(); --count) pixels[out++] = b;
    }
    if (out < pixels.size()) return {}; // cut short

    if (truecolor) {
        QImage image(width, height, planes == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            const uint8_t* line = pixels.data() + lineBytes * y;
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const int a = planes == 4 ? line[3 * bytesPerLine + x] : 255;
                row[x] = qRgba(line[x], line[bytesPerLine + x], line[2 * bytesPerLine + x], a);
            }
        }
        return image;
    }

    const int colours = 1 << (bits * planes);
    QList<QRgb> table(colours);
    if (colours == 256) {
        if (size < HeaderSize + 769 || data[size - 769] != 0x0C) return {};
        const uint8_t* pal = data + size - 768;
        for (int i = 0; i < 256; ++i) table[i] = qRgb(pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]);
    } else if (colours == 2) {
        table[0] = qRgb(0, 0, 0);
        table[1] = qRgb(255, 255, 255);
    } else {
        for (int i = 0; i < colours; ++i)
            table[i] = qRgb(data[16 + 3 * i], data[17 + 3 * i], data[18 + 3 * i]);
    }
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable(table);
    for (int y = 0; y < height; ++y) {
        const uint8_t* line = pixels.data() + lineBytes * y;
        uint8_t* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            int index = 0;
            for (int p = 0; p < planes; ++p) {
                const size_t bit = static_cast<size_t>(x) * bits;
                const uint8_t byte = line[p * bytesPerLine + bit / 8];
                const int value = (byte >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
                index |= value << (p * bits);
            }
            row[x] = static_cast<uint8_t>(index);
        }
    }
    return image;
}

} // namespace tavo
