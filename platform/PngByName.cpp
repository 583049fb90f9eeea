// A reader registered for the name "png", in front of Qt's own PNG reader.
#define QT_STATICPLUGIN
#include "platform/PngByName.h"

#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QImageReader>
#include <QStringList>
#include <QtPlugin>

#include <memory>

// Made by the meta-object compiler at the end of this file.
extern const QStaticPlugin qt_static_plugin_TavoPngPlugin();

namespace tavo {

namespace {

// Set while Qt's own reader is being found: the name then falls through to it.
thread_local bool g_findingQtsReader = false;

// Passes every question to a reader of the same device that Qt gives its own PNG
// handler, so the image, its size, format, texts and transformation are that
// handler's.
class PngByNameHandler final : public QImageIOHandler {
public:
    // Asked while Qt still holds its list of readers, so no reader is made here before
    // reading starts: the answer is the PNG reader's, its signature.
    bool canRead() const override {
        if (qts_) return qts_->canRead();
        if (!device() || device()->peek(8) != QByteArrayLiteral("\x89PNG\r\n\x1A\n")) return false;
        setFormat("png");
        return true;
    }
    bool read(QImage* image) override { return Qts().read(image); }

    bool supportsOption(ImageOption option) const override { return Qts().supportsOption(option); }
    QVariant option(ImageOption option) const override {
        QImageReader& qts = Qts();
        switch (option) {
        case Size: return qts.size();
        case ImageFormat: return int(qts.imageFormat());
        case Quality: return qts.quality();
        case ImageTransformation: return int(qts.transformation());
        case Description: {
            QStringList pairs;
            for (const QString& key : qts.textKeys())
                pairs << key + QStringLiteral(": ") + qts.text(key);
            return pairs.join(QStringLiteral("\n\n"));
        }
        default: return {};
        }
    }
    void setOption(ImageOption option, const QVariant& value) override {
        QImageReader& qts = Qts();
        switch (option) {
        case ScaledSize: qts.setScaledSize(value.toSize()); break;
        case ClipRect: qts.setClipRect(value.toRect()); break;
        case ScaledClipRect: qts.setScaledClipRect(value.toRect()); break;
        case Quality: qts.setQuality(value.toInt()); break;
        default: break;
        }
    }

    int imageCount() const override { return Qts().imageCount(); }
    bool jumpToNextImage() override { return Qts().jumpToNextImage(); }
    bool jumpToImage(int number) override { return Qts().jumpToImage(number); }
    int loopCount() const override { return Qts().loopCount(); }
    int nextImageDelay() const override { return Qts().nextImageDelay(); }
    int currentImageNumber() const override { return Qts().currentImageNumber(); }
    QRect currentImageRect() const override { return Qts().currentImageRect(); }

private:
    QImageReader& Qts() const {
        if (!qts_) {
            qts_ = std::make_unique<QImageReader>(device(), QByteArrayLiteral("png"));
            qts_->setAutoDetectImageFormat(false);
            // Whoever reads through this handler decides on transformations.
            qts_->setAutoTransform(false);
            g_findingQtsReader = true;
            qts_->supportsOption(Size); // finds the handler
            g_findingQtsReader = false;
        }
        return *qts_;
    }
    mutable std::unique_ptr<QImageReader> qts_;
};

class TavoPngPlugin final : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "PngByName.json")

public:
    Capabilities capabilities(QIODevice*, const QByteArray& format) const override {
        return format == "png" && !g_findingQtsReader ? CanRead : Capabilities();
    }
    QImageIOHandler* create(QIODevice* device, const QByteArray& format) const override {
        auto* handler = new PngByNameHandler;
        handler->setDevice(device);
        handler->setFormat(format);
        return handler;
    }
};

} // namespace

void ReadPngFilesByName() {
    static const bool registered = [] {
        qRegisterStaticPluginFunction(qt_static_plugin_TavoPngPlugin());
        return true;
    }();
    (void)registered;
}

} // namespace tavo

#include "PngByName.moc"
