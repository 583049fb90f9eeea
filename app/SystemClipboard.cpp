// The system clipboard through Qt.
#include "app/SystemClipboard.h"

#include "document/ObjectStore.h"
#include "platform/PictureFile.h"
#include "platform/Text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tavo {

namespace {

// The bytes as they were written, for a paste back into the program: text that another
// program put there has only its Unicode form, which is taken in Windows-1252.
const char* const ByteFormat = "application/x-tavo-cp1252";

std::string UpToNul(std::string text) {
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

} // namespace

bool SystemClipboard::HasBitmap() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

std::string SystemClipboard::ReadText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return {};
    if (data->hasFormat(ByteFormat)) {
        const QByteArray bytes = data->data(ByteFormat);
        // Only while the Unicode form is still the one written beside them.
        const std::string kept(bytes.constData(), static_cast<size_t>(bytes.size()));
        if (data->text() == ToQString(kept)) return UpToNul(kept);
    }
    return data->hasText() ? UpToNul(FromQString(data->text())) : std::string();
}

void SystemClipboard::WriteText(const std::string& text) {
    auto* data = new QMimeData;
    const std::string bytes = UpToNul(text);
    data->setText(ToQString(bytes));
    data->setData(ByteFormat, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    QGuiApplication::clipboard()->setMimeData(data);
}

void SystemClipboard::Clear() { QGuiApplication::clipboard()->clear(); }

bool CopyLoadedPictureToClipboard(uint8_t kind, int32_t index) {
    if ((kind != immagine && kind != mappaClic) || !ObjectStore.Has(kind, index)) return false;
    const auto* picture =
        dynamic_cast<const QtPicture*>(ObjectStore.Image(kind, index).Picture.get());
    if (!picture || picture->Image().isNull()) return false;
    QGuiApplication::clipboard()->setImage(picture->Image());
    return true;
}

ClipboardPort& ProgramClipboard() {
    static SystemClipboard clipboard;
    return clipboard;
}

} // namespace tavo
