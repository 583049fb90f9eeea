// Reading picture files into bitmaps.
#include "platform/PictureFile.h"

#include "platform/PicturePcx.h"
#include "platform/core/Paths.h"

#include <QBuffer>
#include <QImageReader>

#include <fstream>
#include <iterator>

namespace tavo {

namespace {

// The reader that Qt's guess from the content would pick, named from the file's
// signature where it is one of these: guessing asks every image plug-in, which loads
// them all.
const char* FormatOfSignature(const QByteArray& bytes) {
    if (bytes.startsWith("\x89PNG\r\n\x1A\n")) return "png";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) return "gif";
    if (bytes.startsWith("\xFF\xD8")) return "jpeg";
    if (bytes.startsWith("BM")) return "bmp";
    return nullptr;
}

} // namespace

QImage ReadPictureFile(const std::string& path) {
    // Read as bytes: stored names are Windows-1252 and need no conversion for the file system.
    std::ifstream in(ToLocalPath(path), std::ios::binary);
    if (!in) return {};
    const std::string content((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    QByteArray bytes = QByteArray::fromStdString(content);
    // PCX has no signature Qt knows; its first byte is 10.
    if (!bytes.isEmpty() && static_cast<uint8_t>(bytes[0]) == 0x0A) {
        QImage pcx = ReadPcx(reinterpret_cast<const uint8_t*>(bytes.constData()),
                             static_cast<size_t>(bytes.size()));
        if (!pcx.isNull()) return pcx;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    if (const char* format = FormatOfSignature(bytes)) {
        QImageReader reader(&buffer, format);
        reader.setAutoDetectImageFormat(false);
        return reader.read();
    }
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

std::shared_ptr<LoadedPicture> PictureFileLoader::LoadPicture(const std::string& path) {
    QImage image = ReadPictureFile(path);
    if (image.isNull()) return nullptr;
    return std::make_shared<QtPicture>(std::move(image));
}

} // namespace tavo
