// The object preview panel of the object dialogs: one object of a kind, a page in a
// read-only editor of its own or a picture or map on its paint box, with the dialog's list
// kept on it and a history of the pages shown for its back button.
#pragma once

#include "document/EditorEngineTypes.h"
#include "document/view/EditorApplication.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>

#include <array>
#include <cstdint>

class QAbstractButton;
class QComboBox;
class QListWidget;
class QTimer;

namespace tavo {

class TKVEdit;
struct TImageRecord;

class TKVPreview : public QFrame {
    Q_OBJECT
public:
    static constexpr int HistorySize = 31;
    static constexpr uint8_t NoListKind = 25;

    // `application`: what the preview's page editor is made with; it outlives the preview.
    explicit TKVPreview(const EditorApplication& application, QWidget* owner = nullptr);
    ~TKVPreview() override;

    uint8_t Oggetto() const { return oggetto_; }
    // The kind shown; the list is filled again for a new kind once an object was shown.
    void SetOggetto(uint8_t kind);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    // Its clicks become the preview's back action; shown only while pages are shown.
    void SetBackButton(QAbstractButton* button);
    // A list box or a combo box of the dialog: the names of the kind's objects.
    void SetListaOggetti(QWidget* list);
    void SetLabelNumOggetti(QLabel* label) { labelNumOggetti_ = label; }

    // Shows object n and keeps it in the history.
    void GoToObject(int32_t n);
    // Fills the list with the names of the kind's objects (kinds below 8).
    void FillObjectList(uint8_t kind);
    // Shows object n of the kind; an index that names no object changes nothing.
    void ShowObject(int32_t n);
    void ClearPreviewEditor();
    void PreviewBack();
    void PreviewTimerTick();
    // The list selects the shown object, then OnChange.
    void SyncPreviewList();
    // A full history drops its oldest entry; a negative index is not kept.
    void PushPreviewHistory(int32_t n);
    // The entry before the newest, which becomes the newest; with one entry or none
    // the oldest entry, and nothing changes.
    int32_t PopPreviewHistory();

    // The object shown (-1: none yet).
    int32_t CurrentIndex() const { return current_; }
    // The page editor, while a page is shown.
    TKVEdit* Editor() const { return editor_; }
    // The picture or map shown, nullptr when none is.
    const TImageRecord* ShownPicture() const { return picture_; }
    QWidget* PaintBox() const { return paintBox_; }
    QTimer* Timer() const { return timer_; }
    int HistoryTop() const { return historyTop_; }
    int32_t HistoryEntry(int i) const { return history_[size_t(i)]; }

    // True while the preview itself changes the list's selection or items.
    bool UpdatingList() const { return updatingList_; }

    // Paints the paint box.
    void PaintPreview(QPainter& canvas);

signals:
    // What the preview shows changed through the preview itself (a link, the back
    // button, the timer).
    void OnChange();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The preview's timer as its page editor arms it: the tag is the page to show.
    class PreviewJump : public PageJumpTimer {
    public:
        explicit PreviewJump(TKVPreview& preview) : preview_(preview) {}
        void Arm(int32_t tag) override;
        bool Pending() const override;

    private:
        TKVPreview& preview_;
    };

    void FreeEditor();
    void SelectInList(int32_t index);
    void PlaceInside();

    const EditorApplication& application_;
    PreviewJump jump_;
    uint8_t oggetto_ = 0;
    bool stretch_ = true;
    QPointer<QAbstractButton> backButton_;
    QPointer<QListWidget> listBox_;
    QPointer<QComboBox> comboBox_;
    QPointer<QLabel> labelNumOggetti_;

    uint8_t listKind_ = NoListKind;
    int32_t current_ = -1;
    QTimer* timer_;
    int32_t timerTag_ = 0;
    QWidget* paintBox_;
    TKVEdit* editor_ = nullptr;
    std::array<int32_t, HistorySize> history_{};
    int16_t historyTop_ = -1;
    const TImageRecord* picture_ = nullptr;
    bool updatingList_ = false;
};

} // namespace tavo
