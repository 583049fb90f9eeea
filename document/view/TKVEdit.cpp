// The editor control: construction, placement of the scroll box and of frame editors, activation.
#include "document/view/TKVEdit.h"

#include "document/EntityTable.h"
#include "document/Layout.h"
#include "document/ObjectStore.h"
#include "document/Records.h"
#include "document/view/EditorInputView.h"
#include "document/view/PageLoad.h"
#include "document/view/PagePainter.h"
#include "document/view/ScreenObjectHost.h"
#include "document/view/TClicc.h"
#include "platform/BandedScrollBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstring>

namespace tavo {

// Shows one page in a scroll box or, when an editor has child editors, hides that box and divides
// the area among them. Configure stores the frame and setup, SetTuttoCreato allows placement, and
// SetBounds then lays the page out, so the calls belong in that order. After a layout,
// SyncScrollBox sizes the paint box and renews the hot spots on it. Mouse presses in the paint box
// go to the input object, while activation moves the shared ActiveEditor pointer and the bevel
// from one editor to another. Modes, scroll positions and stores walk down the tree of editors.
TKVEdit* ActiveEditor = nullptr;

EditorPaintBox::EditorPaintBox(TKVEdit& editor, QWidget* parent)
    : QWidget(parent), editor_(editor) {
    setObjectName("PaintBox");
    // The main window's edit holds the keyboard focus and forwards keys to the active editor.
    setFocusPolicy(Qt::NoFocus);
    // Qt does not clear the background before a paint, which avoids flicker; PaintPage supplies
    // the pixels instead.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void EditorPaintBox::paintEvent(QPaintEvent* event) {
    const EditorEngine& e = editor_.Engine();
    // PaintEnabled is not a member of the editor, and PlaceInside sets it. PageLoaded belongs to
    // this editor's engine, so nothing is drawn before its page has text.
    if (!PaintEnabled || !e.PageLoaded) return;
    QPainter painter(this);
    PaintPage(editor_, painter, event->rect());
}

void EditorPaintBox::mousePressEvent(QMouseEvent* event) { editor_.Input().MousePress(event); }
void EditorPaintBox::mouseMoveEvent(QMouseEvent* event) { editor_.Input().MouseMove(event); }
void EditorPaintBox::mouseReleaseEvent(QMouseEvent* event) { editor_.Input().MouseRelease(event); }
void EditorPaintBox::mouseDoubleClickEvent(QMouseEvent*) { PaintBoxDblClick(editor_); }

TKVEdit::TKVEdit(const EditorApplication& application, QWidget* owner)
    : QWidget(owner), application_(application) {
    setObjectName("TKVEdit");
    // An explicitly hidden widget does not appear when its parent is shown; SetTuttoCreato of the
    // parent editor or the owner has to show it.
    setVisible(false);
    setFocusPolicy(Qt::NoFocus);
    measurer_ = QtTextMeasurer::ForDocument();
    // The engine gets a bare pointer; measurer_ keeps the ownership.
    engine_.Measurer = measurer_.get();
    objectHost_ = new ScreenObjectHost(*this);
    engine_.Host = objectHost_;

    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName("ScrollBox");
    scrollBox_->setFocusPolicy(Qt::NoFocus);
    scrollBox_->setFrameShape(QFrame::Box);
    scrollBox_->setLineWidth(1);
    scrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollBox_->verticalScrollBar()->setSingleStep(20);
    PaintInBands(scrollBox_->verticalScrollBar());
    // The paint box keeps the size SyncScrollBox gives it instead of being fitted to the viewport,
    // and this is what lets a tall page scroll.
    scrollBox_->setWidgetResizable(false);
    QFont font(MapFaceName("Times New Roman"));
    font.setPointSize(10);
    scrollBox_->setFont(font);

    paintBox_ = new EditorPaintBox(*this, scrollBox_);
    paintBox_->resize(1, 1024);
    scrollBox_->setWidget(paintBox_);

    blinkTimer_ = new QTimer(this);
    blinkTimer_->setObjectName("BlinkTimer");
    blinkTimer_->setInterval(500);
    // Made last, when the scroll box, the paint box and the blink timer that can be reached
    // through the editor exist.
    input_ = std::make_unique<EditorInputView>(*this);
}

TKVEdit::~TKVEdit() {
    setVisible(false);
    // A destroyed editor must never stay the target of commands.
    if (ActiveEditor == this) ActiveEditor = nullptr;
}

// setParent hides a widget in Qt, so the editor must be shown afterwards. The page is loaded last,
// when the engine already holds the frame, the setup and the mode.
void TKVEdit::Configure(const TFrameSpec& spec, QWidget* parent, const TEditorSetup& setup,
                        bool loadPage) {
    engine_.Spec = spec;
    setParent(parent);
    engine_.Setup = setup;
    SetMode(setup.Mode, setup.Editing);
    if (loadPage) LoadPage(*this, spec.Page);
}

// Looks at direct children only. Floating frames are children of the paint box, so they are not in
// this list and CollectStoredEditors looks for them separately.
std::vector<TKVEdit*> TKVEdit::ChildEditors() const {
    std::vector<TKVEdit*> editors;
    for (QObject* child : children())
        if (auto* editor = qobject_cast<TKVEdit*>(child)) editors.push_back(editor);
    return editors;
}

// Places the contents even when the size stays the same, and without waiting for a resize event,
// which a hidden widget gets only when shown. placedSize_ is noted before setGeometry, so the
// resizeEvent that follows does not lay the page out a second time.
void TKVEdit::SetBounds(int left, int top, int width, int height) {
    if (tuttoCreato_) {
        PlaceInside(width, height);
        placedSize_ = QSize(width, height);
    }
    setGeometry(left, top, width, height);
}

void TKVEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Catches sizes that did not come through SetBounds, such as a direct setGeometry or resize.
    if (tuttoCreato_ && size() != placedSize_) {
        placedSize_ = size();
        PlaceInside(width(), height());
    }
}

void TKVEdit::PlaceInside(int width, int height) {
    const std::vector<TKVEdit*> children = ChildEditors();
    if (children.empty()) {
        const ScrollBoxPlacement p = PlaceScrollBox(engine_.Spec, width, height);
        scrollBox_->setFrameShape(p.bordered ? QFrame::Box : QFrame::NoFrame);
        scrollBox_->setGeometry(p.bounds.left, p.bounds.top, std::max(p.bounds.width(), 0),
                                std::max(p.bounds.height(), 0));
        const bool scrolling = engine_.Spec.Scrolling != 0;
        scrollBox_->setVerticalScrollBarPolicy(scrolling ? Qt::ScrollBarAlwaysOn
                                                         : Qt::ScrollBarAlwaysOff);
        const int frame = p.bordered ? scrollBox_->frameWidth() : 0;
        const int bar = scrolling ? scrollBox_->verticalScrollBar()->sizeHint().width() : 0;
        // What is left inside both borders and beside the bar: bounds 200 wide with a frame of 1
        // and a bar of 17 give 200 - 2 - 17 = 181. Both sizes must be set before Relayout, since
        // SyncScrollBox sizes the paint box by them.
        engine_.ScrollBoxClientWidth = std::max(p.bounds.width() - 2 * frame - bar, 0);
        engine_.ScrollBoxHeight = std::max(p.bounds.height() - 2 * frame, 0);
        if (engine_.BuffersAllocated()) {
            PaintEnabled = 1;
            Relayout();
            engine_.CaretState.CaretChar = 1;
            engine_.CaretState.CaretLine = 0;
        } else {
            // Without buffers there is no text to lay out, but the paint box still has to follow
            // the new size.
            SyncScrollBox();
        }
        SetVerticalScrollPosition(0);
        scrollBox_->show();
        return;
    }
    scrollBox_->hide();
    for (TKVEdit* child : children) {
        Rect r;
        // r is used only on success; a frame that PlaceChildFrame turns down keeps its former
        // bounds.
        if (PlaceChildFrame(child->engine_.Spec, width, height, r))
            child->SetBounds(r.left, r.top, r.width(), r.height());
    }
}

void TKVEdit::SyncScrollBox() {
    // The paint box is at least as high as the visible area: in a box of 400, a range of 1500
    // gives 1500 and a range of 250 gives 400. Without scrolling the range counts as 0, so the
    // height is that of the box.
    const int range = engine_.Spec.Scrolling ? engine_.ScrollRange : 0;
    paintBox_->resize(std::max(engine_.ScrollBoxClientWidth, 1),
                      std::max(range, engine_.ScrollBoxHeight));
    PlaceHotSpots();
}

namespace {
bool SameSpot(const HotSpot& a, const HotSpot& b) {
    return a.Map == b.Map && a.Zone == b.Zone && a.TargetPage == b.TargetPage &&
           a.Bounds == b.Bounds && a.Visible == b.Visible && a.PictureWidth == b.PictureWidth;
}
} // namespace

// The hot spots lie over the page in the paint box, so they scroll with it; in editor mode
// they show their outline and a right click retargets them.
void TKVEdit::PlaceHotSpots() {
    const std::vector<HotSpot>& spots = engine_.LayoutHotSpots;
    // Keeps the existing widgets when neither the mode nor a compared field has changed. The sizes
    // are compared first because std::equal reads as many placed spots as there are new ones.
    if (placedSpotsMode_ == engine_.Setup.Mode && spots.size() == placedSpots_.size() &&
        std::equal(spots.begin(), spots.end(), placedSpots_.begin(), SameSpot))
        return;
    for (TClicc* spot : hotSpots_) delete spot;
    hotSpots_.clear();
    // The whole list is remembered, with the spots skipped below; otherwise the next comparison
    // would find a difference and rebuild for nothing.
    placedSpots_ = spots;
    placedSpotsMode_ = engine_.Setup.Mode;
    for (const HotSpot& h : spots) {
        if (!h.Visible || h.TargetPage < 0) continue;
        auto* spot = new TClicc(application_, paintBox_);
        spot->NavigationTimer = engine_.Setup.NavigationTimer;
        spot->TargetPage = h.TargetPage;
        spot->ZoneIndex = static_cast<int16_t>(h.Zone);
        spot->PictureWidth = static_cast<int16_t>(h.PictureWidth);
        spot->MapRef = h.Map;
        spot->AvailableWidth = h.LineRight;
        spot->SetCEdit(engine_.Setup.Mode == ModeEditor);
        spot->setGeometry(h.Bounds.left, h.Bounds.top, h.Bounds.width(), h.Bounds.height());
        spot->show();
        spot->raise();
        hotSpots_.push_back(spot);
    }
}

void TKVEdit::LayoutChanged() {
    SyncScrollBox();
    paintBox_->update();
}

void TKVEdit::Relayout() {
    tavo::Relayout(engine_);
    SyncScrollBox();
    paintBox_->update();
}

// Text too long for the buffer is cut to leave room for a closing zero, and a second zero follows
// where it fits. For "abc", n is 3, Text[3] and Text[4] become 0 and TextLength is 4, the closing
// zero included. A zero inside the markup ends the counted text there. If the buffers cannot be
// allocated, nothing changes.
void TKVEdit::SetPageText(std::string_view markup) {
    if (!engine_.AllocateBuffers()) return;
    const size_t n = std::min(markup.size(), size_t(TextBufferSize - 1));
    std::memcpy(engine_.Text, markup.data(), n);
    engine_.Text[n] = 0;
    engine_.Text[n + 1 < size_t(TextBufferSize) ? n + 1 : n] = 0;
    engine_.Lines->Clear();
    engine_.Lines->TextLength = static_cast<int16_t>(std::strlen(engine_.Text) + 1);
    engine_.PageLoaded = true;
}

int TKVEdit::VerticalScrollPosition() const { return scrollBox_->verticalScrollBar()->value(); }

void TKVEdit::SetVerticalScrollPosition(int y) {
    scrollBox_->verticalScrollBar()->setValue(y);
    // Read back instead of taken from y, because the scroll bar clamps to its range: 900 with a
    // maximum of 600 gives 600.
    engine_.ScrollPosition = scrollBox_->verticalScrollBar()->value();
}

// Shows or hides the children at each level, but not the editor it is called on. That one still
// needs a SetBounds to be placed and its owner to show it.
void TKVEdit::SetTuttoCreato(bool value) {
    for (TKVEdit* child : ChildEditors()) {
        child->SetTuttoCreato(value);
        child->setVisible(value);
    }
    tuttoCreato_ = value;
}

namespace {

uint64_t LastEditStamp = 0;

// The editors whose pages a store writes: the frames' editors, or this one, and the
// floating frames placed on their pages.
void CollectStoredEditors(TKVEdit& editor, std::vector<std::pair<uint64_t, TKVEdit*>>& out,
                          uint64_t (*stamp)(const TKVEdit&)) {
    const std::vector<TKVEdit*> children = editor.ChildEditors();
    if (!children.empty()) {
        // An editor with frames is itself left out; only the editors at the ends of the tree are
        // collected.
        for (TKVEdit* child : children) CollectStoredEditors(*child, out, stamp);
        return;
    }
    out.emplace_back(stamp(editor), &editor);
    for (auto* frame : editor.PaintBox()->findChildren<TKVEdit*>(Qt::FindDirectChildrenOnly))
        CollectStoredEditors(*frame, out, stamp);
}

} // namespace

// The counter is shared by the editors, so stamps order edits across them; 0 means never edited.
void TKVEdit::NoteEdited() { editStamp_ = ++LastEditStamp; }

void TKVEdit::StoreAllPages() {
    std::vector<std::pair<uint64_t, TKVEdit*>> editors;
    CollectStoredEditors(*this, editors, [](const TKVEdit& e) { return e.editStamp_; });
    // Ascending order lets the latest edit win when two editors show one page: stamps 5, 0 and 3
    // are stored as 0, 3, 5. Equal stamps keep the order in which they were collected.
    std::stable_sort(editors.begin(), editors.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [stamp, editor] : editors) StorePage(*editor);
}

void TKVEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Activate();
    QWidget::mousePressEvent(event);
}

void TKVEdit::Activate() {
    if (ActiveEditor == this) return;
    SetActiveEditor();
}

// The window is told of a main editor even if it is active already, whereas Activate returns
// before that. The former editor loses its caret marks and bevel before the pointer moves, so the
// bevel marks a single editor.
void TKVEdit::SetActiveEditor() {
    if (engine_.Setup.MainEditor) application_.window.MainEditorActivated(*this);
    if (ActiveEditor == this) return;
    if (TKVEdit* previous = ActiveEditor) {
        HideCaretMarks(previous->engine_);
        previous->bevelOuter_ = Bevel::None;
        previous->bevelInner_ = Bevel::None;
        previous->update();
    }
    ActiveEditor = this;
    bevelOuter_ = Bevel::Lowered;
    bevelInner_ = Bevel::Raised;
    update();
}

// Existing hot spots switch their outline in place. Noting the mode as placed keeps the next
// PlaceHotSpots from rebuilding them for the mode alone.
void TKVEdit::SetMode(uint8_t mode, uint8_t editing) {
    engine_.SetMode(mode, editing);
    for (TClicc* spot : hotSpots_) spot->SetCEdit(mode == ModeEditor);
    placedSpotsMode_ = mode;
}

void TKVEdit::SetModeRecursive(uint8_t mode, uint8_t editing) {
    SetMode(mode, editing);
    for (TKVEdit* child : ChildEditors()) child->SetModeRecursive(mode, editing);
}

// Numbers the tree parent first: an editor with two childless frames fills 0, 1 and 2. The index
// is shared through the recursion and ends one past the last position written; a negative one
// turns the walk off.
void TKVEdit::SaveScrollPositions(std::vector<int32_t>& positions, int& index) const {
    if (index < 0) return;
    if (positions.size() <= size_t(index)) positions.resize(index + 1);
    positions[index] = VerticalScrollPosition();
    ++index;
    for (TKVEdit* child : ChildEditors()) child->SaveScrollPositions(positions, index);
}

// Has to walk in the same order as SaveScrollPositions. A position missing from the list leaves
// that editor's scrolling alone, but the index still moves on.
void TKVEdit::RestoreScrollPositions(const std::vector<int32_t>& positions, int& index) {
    if (index < 0) return;
    if (size_t(index) < positions.size()) SetVerticalScrollPosition(positions[index]);
    ++index;
    for (TKVEdit* child : ChildEditors()) child->RestoreScrollPositions(positions, index);
}

void TKVEdit::paintEvent(QPaintEvent*) {
    if (bevelOuter_ == Bevel::None && bevelInner_ == Bevel::None) return;
    QPainter p(this);
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    // Draws a ring one pixel wide, dark at top and left when lowered and light there when raised.
    // Bottom and right come last, so they color the shared corners at top right and bottom left.
    auto bevel = [&](QRect r, Bevel b) {
        if (b == Bevel::None) return;
        const QColor topLeft = b == Bevel::Raised ? light : dark;
        const QColor bottomRight = b == Bevel::Raised ? dark : light;
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    bevel(rect(), bevelOuter_);
    bevel(rect().adjusted(1, 1, -1, -1), bevelInner_);
}

} // namespace tavo
