// PNG files read by the name "png" give what Qt's own PNG reader gives.
#include "platform/PngByName.h"

#include "TempDir.h"

#include <QBuffer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <gtest/gtest.h>

#include <filesystem>

namespace tavo {
namespace {

namespace fs = std::filesystem;

// Qt's PNG reader as it is reached without a name: from the content of a buffer.
struct ByContent {
    explicit ByContent(const QString& path) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setDecideFormatFromContent(true);
    }
    QByteArray bytes;
    QBuffer buffer;
    QImageReader reader;
};

QImage Picture(QImage::Format format) {
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 36, y * 50, 200 - x * 20, x == 3 ? 0 : 255 - y * 30));
    return image.convertToFormat(format);
}

TEST(PngByName, PicturesAreQtsOwnReadByNameOrSuffix) {
    ReadPngFilesByName();
    ReadPngFilesByName(); // once is enough, twice does no harm
    test::TempDir dir;
    QStringList paths;
    const QImage::Format formats[] = {QImage::Format_RGB32,       QImage::Format_ARGB32,
                                      QImage::Format_Indexed8,    QImage::Format_Grayscale8,
                                      QImage::Format_Grayscale16, QImage::Format_RGBA64,
                                      QImage::Format_Mono};
    for (QImage::Format format : formats) {
        QImage image = Picture(format);
        image.setText("Title", "prova " + QString::number(int(format)));
        const QString path =
            QString::fromStdString((dir / "p").string()) + QString::number(int(format)) + ".png";
        ASSERT_TRUE(image.save(path, "PNG")) << format;
        paths << path;
    }
    // A file cut short, one that is not a PNG at all, Qt's own icons and a high
    // resolution one by its name.
    fs::copy_file(paths[1].toStdString(), dir / "cut.png");
    fs::resize_file(dir / "cut.png", fs::file_size(dir / "cut.png") - 20);
    paths << QString::fromStdString((dir / "cut.png").string());
    Picture(QImage::Format_RGB32).save(QString::fromStdString((dir / "jpeg.png").string()), "JPEG");
    paths << QString::fromStdString((dir / "jpeg.png").string());
    paths << ":/qt-project.org/styles/commonstyle/images/standardbutton-apply-32.png"
          << ":/qt-project.org/styles/commonstyle/images/dirclosed-128.png";
    fs::copy_file(paths[0].toStdString(), dir / "hi@2x.png");
    paths << QString::fromStdString((dir / "hi@2x.png").string());

    for (const QString& path : paths) {
        const std::string what = path.toStdString();
        ByContent qts(path);
        const QImage expected = qts.reader.read();
        // The suffix and the named format take the reader for "png".
        EXPECT_EQ(QImage(path), expected) << what;
        // Asked for as PNG and nothing else, a file that is not one gives nothing.
        QImageReader named(path, "png");
        named.setAutoDetectImageFormat(false);
        const bool png = qts.bytes.startsWith("\x89PNG\r\n\x1A\n");
        EXPECT_EQ(named.read(), png ? expected : QImage()) << what;
        EXPECT_EQ(QPixmap(path).toImage(), QPixmap::fromImage(expected).toImage()) << what;
        if (expected.isNull()) continue;

        QImageReader reader(path);
        ByContent other(path);
        EXPECT_EQ(reader.format(), other.reader.format()) << what;
        EXPECT_TRUE(reader.canRead()) << what;
        EXPECT_EQ(reader.size(), other.reader.size()) << what;
        EXPECT_EQ(reader.imageFormat(), other.reader.imageFormat()) << what;
        EXPECT_EQ(reader.textKeys(), other.reader.textKeys()) << what;
        EXPECT_EQ(reader.text("Title"), other.reader.text("Title")) << what;
        EXPECT_EQ(reader.read(), expected) << what;
        EXPECT_EQ(other.reader.read(), expected) << what;
        // and nothing more after the picture
        EXPECT_EQ(reader.read(), other.reader.read()) << what;

        // Scaled and clipped reads.
        QImageReader scaled(path);
        ByContent scaledQts(path);
        for (QImageReader* r : {&scaled, &scaledQts.reader}) {
            r->setScaledSize(QSize(4, 3));
            r->setScaledClipRect(QRect(1, 1, 2, 2));
        }
        EXPECT_EQ(scaled.read(), scaledQts.reader.read()) << what;
        QImageReader clipped(path);
        ByContent clippedQts(path);
        for (QImageReader* r : {&clipped, &clippedQts.reader}) r->setClipRect(QRect(1, 0, 3, 4));
        EXPECT_EQ(clipped.read(), clippedQts.reader.read()) << what;

        // An icon made from the file, as the styles and icon themes make theirs.
        QIcon icon;
        icon.addFile(path, expected.size());
        EXPECT_EQ(icon.pixmap(expected.size()).toImage(), QPixmap::fromImage(expected).toImage())
            << what;
    }
}

} // namespace
} // namespace tavo
