// Pictures read from their files for the image cache: Qt's readers and our PCX reader.
#pragma once

#include "document/ImageCache.h"

#include <QImage>

namespace tavo {

// A loaded picture: the bitmap that the view measures and draws.
class QtPicture : public LoadedPicture {
public:
    explicit QtPicture(QImage image) : image_(std::move(image)) {}
    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    const QImage& Image() const { return image_; }

private:
    QImage image_;
};

// Reads BMP, JPEG, GIF, PNG, TIFF and PCX files, whatever their extension says: the
// first four by the reader their signature names, the others as Qt guesses from them.
class PictureFileLoader : public PictureLoader {
public:
    std::shared_ptr<LoadedPicture> LoadPicture(const std::string& path) override;
};

// The file's picture, or a null image.
QImage ReadPictureFile(const std::string& path);

} // namespace tavo
