// The object preview panel.
#include "document/view/TKVPreview.h"

#include "document/ImageCache.h"
#include "document/ObjectStore.h"
#include "document/view/TKVEdit.h"
#include "platform/PictureFile.h"
#include "platform/Text.h"
#include "platform/TransparentDraw.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QTimer>

namespace tavo {

namespace {

// Previews one object of the current kind: pictures and clickable maps are painted in a paint
// area, while a page gets a TKVEdit of its own. A link clicked in that editor arms PreviewJump,
// and 100 ms later the timer tick calls GoToObject, which records the page in the history and
// shows it. The list widget is filled and selected with its signals blocked; after a jump or a
// step back OnChange is emitted instead. current_, oggetto_ and listKind_ tie the shown object,
// its kind and the list together.
constexpr int PaintBoxInset = 8;
// Kinds whose objects the preview lists; the others give an empty list.
constexpr uint8_t ListedKinds = 8;

// Null unless the record is cached and holds a Qt picture with a real image. The pointer leads
// into the record's own picture, so it is fetched anew for each use and not kept.
const QImage* LoadedImage(const TImageRecord& r) {
    if (r.CacheState <= 0 || !r.Picture) return nullptr;
    const auto* q = dynamic_cast<const QtPicture*>(r.Picture.get());
    return q && !q->Image().isNull() ? &q->Image() : nullptr;
}

class PaintArea : public QWidget {
public:
    explicit PaintArea(TKVPreview& preview) : QWidget(&preview), preview_(preview) {
        setObjectName("PaintBox");
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        preview_.PaintPreview(p);
    }

private:
    TKVPreview& preview_;
};

// While it lives, the preview is changing its list: the list's own signals are
// quiet and the dialog can tell.
class ListUpdate {
public:
    // The former flag and signal state are saved and put back, so updates may nest: when an inner
    // one ends, the flag is still set. With a null list only the flag changes.
    ListUpdate(bool& flag, QWidget* list)
        : flag_(flag), was_(flag), blocked_(list && list->blockSignals(true)), list_(list) {
        flag_ = true;
    }
    ~ListUpdate() {
        flag_ = was_;
        if (list_) list_->blockSignals(blocked_);
    }

private:
    bool& flag_;
    bool was_;
    bool blocked_;
    QWidget* list_;
};

} // namespace

// The jump is delayed because ShowObject deletes the page editor, and with it the hot spot whose
// mouse release led here. Arming again within the 100 ms restarts the timer, and the last page
// wins.
void TKVPreview::PreviewJump::Arm(int32_t tag) {
    preview_.timerTag_ = tag;
    preview_.timer_->start();
}

bool TKVPreview::PreviewJump::Pending() const { return preview_.timer_->isActive(); }

TKVPreview::TKVPreview(const EditorApplication& application, QWidget* owner)
    : QFrame(owner), application_(application), jump_(*this), timer_(new QTimer(this)),
      paintBox_(new PaintArea(*this)) {
    setObjectName("KVPreview1");
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    timer_->setInterval(100);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &TKVPreview::PreviewTimerTick);
    paintBox_->hide();
    PlaceInside();
}

TKVPreview::~TKVPreview() {
    // The page editor goes with the panel; no command may reach it afterwards.
    if (editor_ && ActiveEditor == editor_) ActiveEditor = nullptr;
}

void TKVPreview::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    PlaceInside();
}

// The paint area stays 8 pixels inside each edge: a width of 200 leaves 184, and one of 10 gives 0
// instead of -6. The page editor takes the whole panel.
void TKVPreview::PlaceInside() {
    paintBox_->setGeometry(PaintBoxInset, PaintBoxInset, std::max(0, width() - 2 * PaintBoxInset),
                           std::max(0, height() - 2 * PaintBoxInset));
    if (editor_) editor_->SetBounds(0, 0, width(), height());
}

// Refills the list only after an object has been shown and when the list holds another kind. Until
// then the kind is just noted for ShowObject.
void TKVPreview::SetOggetto(uint8_t kind) {
    if (current_ >= 0 && kind != listKind_) FillObjectList(kind);
    oggetto_ = kind;
}

void TKVPreview::SetStretch(bool value) {
    if (value == stretch_) return;
    stretch_ = value;
    paintBox_->update();
}

void TKVPreview::SetBackButton(QAbstractButton* button) {
    if (!button) return;
    backButton_ = button;
    connect(button, &QAbstractButton::clicked, this, &TKVPreview::PreviewBack);
}

// Takes a list box or a combo box and ignores other widgets. If both have been given, filling and
// selecting use the list box.
void TKVPreview::SetListaOggetti(QWidget* list) {
    if (auto* l = qobject_cast<QListWidget*>(list)) listBox_ = l;
    else if (auto* c = qobject_cast<QComboBox*>(list)) comboBox_ = c;
}

// PreviewBack calls ShowObject directly instead, so that going back adds no entry to the history.
void TKVPreview::GoToObject(int32_t n) {
    PushPreviewHistory(n);
    ShowObject(n);
}

void TKVPreview::FillObjectList(uint8_t kind) {
    if (!listBox_ && !comboBox_) return;
    listKind_ = kind;
    const int count = ObjectStore.HasArrays() ? ObjectStore.Count(kind) : 0;
    QStringList names;
    if (kind < ListedKinds)
        for (int32_t i = 0; i < count; ++i) names << ToQString(ObjectListName(kind, i));
    {
        const ListUpdate quiet(updatingList_,
                               listBox_ ? static_cast<QWidget*>(listBox_) : comboBox_);
        if (listBox_) {
            listBox_->clear();
            listBox_->addItems(names);
        } else {
            comboBox_->clear();
            comboBox_->addItems(names);
        }
    }
    // Keeps the current number if the new list reaches that far, else takes the first entry. In an
    // empty list 0 is already past the end, and SelectInList does nothing.
    SelectInList(current_ >= 0 && current_ < names.size() ? current_ : 0);
    // The label gives the store's count even for kinds whose names are not listed.
    if (labelNumOggetti_) labelNumOggetti_->setText(QString::number(count));
    oggetto_ = kind;
    if (backButton_) backButton_->setVisible(kind == testoHtml);
}

// An index past the end is ignored, while -1 leaves the widget without a current entry. In the
// multiple selection modes the item is also marked as selected, besides becoming the current one.
void TKVPreview::SelectInList(int32_t index) {
    const ListUpdate quiet(updatingList_, listBox_ ? static_cast<QWidget*>(listBox_) : comboBox_);
    if (listBox_) {
        if (index >= listBox_->count()) return;
        const auto mode = listBox_->selectionMode();
        if ((mode == QAbstractItemView::MultiSelection ||
             mode == QAbstractItemView::ExtendedSelection) &&
            index >= 0)
            listBox_->item(index)->setSelected(true);
        listBox_->setCurrentRow(index);
        if (index >= 0) listBox_->scrollToItem(listBox_->item(index));
    } else if (comboBox_ && index < comboBox_->count()) {
        comboBox_->setCurrentIndex(index);
    }
}

// A number out of range leaves the panel as it was. Kinds other than pictures, maps and pages only
// change current_.
void TKVPreview::ShowObject(int32_t n) {
    if (n < 0 || !ObjectStore.HasArrays() || n >= ObjectStore.Count(oggetto_)) return;
    current_ = n;
    if (oggetto_ == immagine || oggetto_ == mappaClic) {
        // Leaving the pages for a picture also starts the page history afresh.
        ClearPreviewEditor();
        TImageRecord& r = ObjectStore.Image(oggetto_, n);
        if (r.Status != FreePicture && !LoadedImage(r))
            LoadImageIntoCache(MakeObjectRef(oggetto_, uint32_t(n)), r, r.Path.str(), r.Status);
        // Stays null when loading gave no image; PaintPreview then fills the area with the panel
        // color.
        picture_ = LoadedImage(r) ? &r : nullptr;
        // A hidden preview hears of its size only when shown: the paint box is placed now.
        PlaceInside();
        paintBox_->show();
        paintBox_->update();
        return;
    }
    if (oggetto_ != testoHtml) return;
    paintBox_->hide();
    picture_ = nullptr;
    // FreeEditor and not ClearPreviewEditor, so the history survives from one page to the next.
    FreeEditor();
    TEditorSetup setup;
    setup.NavigationTimer = &jump_;
    setup.MainEditor = false;
    setup.Mode = ModePreview;
    setup.Editing = 0;
    editor_ = new TKVEdit(application_, this);
    editor_->setObjectName("PreviewEditor");
    editor_->Configure(SinglePageFrame(n), this, setup, true);
    // SetBounds lays the page out only once this flag is set, so these two calls cannot change
    // places.
    editor_->SetTuttoCreato(true);
    editor_->SetBounds(0, 0, width(), height());
    editor_->show();
    // MainEditor is false, so the window is not told; the preview only becomes the target of
    // commands and takes the bevel from the former editor.
    editor_->SetActiveEditor();
}

void TKVPreview::FreeEditor() {
    if (!editor_) return;
    if (ActiveEditor == editor_) ActiveEditor = nullptr;
    delete editor_;
    // PlaceInside and the destructor test this pointer, so it must not outlive the editor.
    editor_ = nullptr;
}

void TKVPreview::ClearPreviewEditor() {
    if (!editor_) return;
    FreeEditor();
    historyTop_ = -1;
}

void TKVPreview::PreviewBack() {
    const int32_t n = PopPreviewHistory();
    current_ = n;
    ShowObject(n);
    SyncPreviewList();
}

void TKVPreview::PreviewTimerTick() {
    timer_->stop();
    current_ = timerTag_;
    GoToObject(timerTag_);
    SyncPreviewList();
}

// The selection is made silently, so the change is announced here, once.
void TKVPreview::SyncPreviewList() {
    SelectInList(current_);
    emit OnChange();
}

// In a full history the entries move down one place and the oldest is lost; otherwise the top
// moves up. Negative numbers are not recorded.
void TKVPreview::PushPreviewHistory(int32_t n) {
    if (n < 0) return;
    if (historyTop_ >= HistorySize - 1) {
        for (int i = 1; i < HistorySize; ++i) history_[size_t(i - 1)] = history_[size_t(i)];
        historyTop_ = HistorySize - 1;
    } else {
        ++historyTop_;
    }
    history_[size_t(historyTop_)] = n;
}

// The top entry is the page on view, so a step back drops it and returns the one below: 3, 7, 9
// gives 7, then 3. The last entry is kept, and further steps return 3 again.
int32_t TKVPreview::PopPreviewHistory() {
    if (historyTop_ < 1) return history_[0];
    --historyTop_;
    return history_[size_t(historyTop_)];
}

void TKVPreview::PaintPreview(QPainter& p) {
    const QColor face = palette().color(QPalette::Button);
    const QRect all(0, 0, paintBox_->width(), paintBox_->height());
    if (!picture_) {
        p.fillRect(all, face);
        return;
    }
    const QImage* image = LoadedImage(*picture_);
    if (!image) return;
    const bool transparent = picture_->Transparent != NoTransparentColor;
    // A transparent picture needs the panel color beneath it, and an unstretched one may leave
    // part of the area bare. A stretched opaque picture covers the area and needs no fill.
    if (!stretch_ || transparent) p.fillRect(all, face);
    if (!transparent) {
        if (stretch_) p.drawImage(all, *image);
        else p.drawImage(0, 0, *image);
    } else if (stretch_) {
        StretchDrawTransparent(p, all, *image);
    } else {
        DrawTransparent(p, 0, 0, *image);
    }
}

} // namespace tavo
