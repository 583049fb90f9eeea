// Standard icons whose picture files are read on first use.
#include "platform/StandardIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <array>
#include <vector>

namespace tavo {

namespace {

// The files the style builds an icon from: "<name>-<size>.png" among Qt's own
// pictures, the "off" set and, for folders, an "on" set of the same sizes (square,
// ascending, 0 after the last).
struct IconFiles {
    QStyle::StandardPixmap which;
    const char* off;
    const char* on;
    std::array<int, 3> sizes;
};

constexpr int Small = 16, Medium = 32, Large = 128;

const IconFiles FileIcons[] = {
    {QStyle::SP_ArrowBack, "left", nullptr, {Small, Medium, Large}},
    {QStyle::SP_ArrowLeft, "left", nullptr, {Small, Medium, Large}},
    {QStyle::SP_ArrowRight, "right", nullptr, {Small, Medium, Large}},
    {QStyle::SP_BrowserReload, "refresh", nullptr, {24, Medium}},
    {QStyle::SP_BrowserStop, "stop", nullptr, {24, Medium}},
    {QStyle::SP_CommandLink, "right", nullptr, {Small}},
    {QStyle::SP_DialogApplyButton, "standardbutton-apply", nullptr, {Small, Medium, Large}},
    {QStyle::SP_DialogHelpButton, "standardbutton-help", nullptr, {Small, Medium, Large}},
    {QStyle::SP_DialogOpenButton, "standardbutton-open", nullptr, {Small, Medium, Large}},
    {QStyle::SP_DialogSaveButton, "standardbutton-save", nullptr, {Small, Medium, Large}},
    {QStyle::SP_DirHomeIcon, "dirclosed", "diropen", {Small, Medium, Large}},
    {QStyle::SP_DirIcon, "dirclosed", "diropen", {Small, Medium, Large}},
    {QStyle::SP_DriveNetIcon, "networkdrive", nullptr, {Small}},
    {QStyle::SP_FileDialogContentsView, "filecontents", nullptr, {Small, Medium, Large}},
    {QStyle::SP_FileDialogDetailedView, "viewdetailed", nullptr, {Small, Medium, Large}},
    {QStyle::SP_FileDialogInfoView, "fileinfo", nullptr, {Small, Medium, Large}},
    {QStyle::SP_FileDialogListView, "viewlist", nullptr, {Small, Medium, Large}},
    {QStyle::SP_FileIcon, "file", nullptr, {Small, Medium, Large}},
    {QStyle::SP_FileLinkIcon, "filelink", nullptr, {Small, Medium, Large}},
    {QStyle::SP_MediaPlay, "media-play", nullptr, {Small, Medium}},
    {QStyle::SP_MediaStop, "media-stop", nullptr, {Small, Medium}},
    {QStyle::SP_TitleBarMaxButton, "titlebar-max", nullptr, {Small, Medium, 48}},
};

int Area(QSize s) { return s.width() * s.height(); }

// Keeps to the pixmap icon engine's ways, which the style's icons show: a picture is
// listed at the size the style names until it is read, and at its own size after
// (some of Qt's pictures are a pixel or more narrower than their names say); a size is
// answered by the smallest listed picture that covers it, else the largest. Each
// picture read is held in a pixmap icon of its own, which scales it and draws the
// disabled, active and selected looks as the style's icon does.
class FileSetIconEngine final : public QIconEngine {
public:
    explicit FileSetIconEngine(const IconFiles& files) : files_(files) {
        for (size_t i = 0; i < files.sizes.size() && files.sizes[i] > 0; ++i) {
            off_.push_back({QSize(files.sizes[i], files.sizes[i]), QIcon()});
            if (files.on) on_.push_back(off_.back());
        }
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State state) override {
        QSize actual = Chosen(state, size).size;
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        Picture& picture = Chosen(state, size);
        if (picture.read.isNull()) Read(picture, state);
        return picture.read.pixmap(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
        return pixmap(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode != QIcon::Normal || (state == QIcon::On && !files_.on)) return sizes;
        for (const Picture& p : Set(state)) sizes << p.size;
        return sizes;
    }

    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("TavoStandardIcon"); }
    QIconEngine* clone() const override { return new FileSetIconEngine(*this); }

private:
    struct Picture {
        QSize size; // as named, then as read
        QIcon read; // null until read
    };

    std::vector<Picture>& Set(QIcon::State state) {
        return state == QIcon::On && files_.on ? on_ : off_;
    }

    Picture& Chosen(QIcon::State state, QSize wanted) {
        std::vector<Picture>& set = Set(state);
        size_t best = 0;
        for (size_t i = 1; i < set.size(); ++i) {
            const int a = Area(set[i].size), b = Area(set[best].size);
            if ((std::min(a, b) >= Area(wanted) ? std::min(a, b) : std::max(a, b)) == a) best = i;
        }
        return set[best];
    }

    void Read(Picture& picture, QIcon::State state) {
        const int named = files_.sizes[size_t(&picture - Set(state).data())];
        const char* name = state == QIcon::On && files_.on ? files_.on : files_.off;
        const QString path = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                                 .arg(QLatin1String(name))
                                 .arg(named);
        QImageReader reader(path, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (image.isNull()) return;
        picture.size = image.size();
        picture.read.addPixmap(QPixmap::fromImage(image), QIcon::Normal, state);
    }

    const IconFiles& files_;
    std::vector<Picture> off_, on_;
};

const IconFiles* FilesOf(const QStyle* style, QStyle::StandardPixmap which) {
    // Only the plain Fusion style without an icon theme builds these icons from the
    // files; a style sheet's style has a name of its own.
    if (!style || style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0 ||
        !QIcon::themeName().isEmpty() || QGuiApplication::isRightToLeft())
        return nullptr;
    for (const IconFiles& files : FileIcons)
        if (files.which == which) return &files;
    return nullptr;
}

} // namespace

QIcon StandardIcon(const QWidget* widget, QStyle::StandardPixmap which) {
    QStyle* style = widget ? widget->style() : QApplication::style();
    if (const IconFiles* files = FilesOf(style, which)) return QIcon(new FileSetIconEngine(*files));
    return style->standardIcon(which, nullptr, widget);
}

} // namespace tavo
