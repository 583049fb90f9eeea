// The widgets of the objects a page's layout places.
#include "document/view/ScreenObjectHost.h"

#include "document/ControlMetrics.h"
#include "document/EditorEngine.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/OptionList.h"
#include "document/Records.h"
#include "document/view/EmbeddedControl.h"
#include "document/view/OptionControls.h"
#include "document/view/PageLoad.h"
#include "document/view/QtCanvas.h"
#include "document/view/SelfDrawnToggles.h"
#include "document/view/TKVEdit.h"
#include "platform/MediaClip.h"
#include "platform/StandardIcon.h"
#include "platform/Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavo {

namespace {

// Turns an object the layout has measured into a Qt widget. MakeControl reads the kind from the
// object reference and picks a maker, which builds a child of the editor's paint box, in general
// from the object's record in ObjectStore, or returns null for a subtype it does not know.
// MakeControl then hides, sizes and tags the widget and wraps it in an EmbeddedControl. Bind makes
// the host the event filter of the widget and its children, so their mouse and menu events come
// back through eventFilter, which uses the tag to tell which object they concern.
constexpr uint32_t Yellow = 65535;
// The low byte is red: 255 is pure red, 65535 (0x00FFFF) is red plus green, and 8388736 (0x800080)
// is half red and half blue.
constexpr uint32_t Red = 255;
constexpr uint32_t Purple = 8388736;
constexpr uint32_t White = 0xFFFFFF;

// Password boxes show "#" for every character typed.
class HashPasswordStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '#';
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// One style serves every password box. QWidget::setStyle does not take ownership, so the style is
// parented to the application, which must exist by the first call.
QStyle* PasswordStyle() {
    static HashPasswordStyle* style = [] {
        auto* s = new HashPasswordStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

// A panel without bevel, with a single border, in a colour (hidden, special and clip fields).
QFrame* ColouredPanel(QWidget* parent, uint32_t colorRef) {
    // A child widget does not fill its own background by default, so without setAutoFillBackground
    // the Window colour set below would not show.
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::Box);
    panel->setLineWidth(1);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, FromColorRef(colorRef));
    panel->setPalette(pal);
    return panel;
}

// An editable memo keeps long lines whole and has both scroll bars at all times. A read-only one
// wraps at its width, so its horizontal bar appears only if needed, and it takes the button colour
// as its background.
QPlainTextEdit* Memo(QWidget* parent, const std::string& text, bool readOnly) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setPlainText(ToQString(text));
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(readOnly ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn);
    memo->setLineWrapMode(readOnly ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    memo->setReadOnly(readOnly);
    if (readOnly) {
        QPalette pal = memo->palette();
        pal.setColor(QPalette::Base, pal.color(QPalette::Button));
        memo->setPalette(pal);
    }
    return memo;
}

// A record without a block gives an empty string. The copy goes through c_str(), so it ends at the
// first null byte.
std::string BlockText(const TBlockElementHead& r) {
    if (!r.Block) return {};
    return std::string(r.Block->c_str());
}

// A list (mode 6) or combo box (mode 7) in its panel, beside the values it sends.
OptionFieldPanel* ChoicePanel(QWidget* parent, int mode, bool multiSelect,
                              const std::string& text) {
    auto* panel = new OptionFieldPanel(parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* choice = nullptr;
    if (mode == OptionListBox) {
        auto* list = new QListWidget(panel);
        list->setUniformItemSizes(true);
        choice = list;
    } else {
        choice = new QComboBox(panel);
    }
    choice->setFont(QApplication::font());
    layout->addWidget(choice);
    // The panel carries both the widget and its Values, so whoever holds the panel can match a
    // chosen row with what it sends.
    panel->Choice = choice;
    FillOptionList(mode, multiSelect, choice, panel->Values, text.c_str());
    return panel;
}

} // namespace

// The editor is the QObject parent, so the host cannot outlive it and the reference stays valid.
ScreenObjectHost::ScreenObjectHost(TKVEdit& editor) : QObject(&editor), editor_(editor) {}

int ScreenObjectHost::PageAreaHeight() const {
    return editor_.Application().objects.PageAreaHeight();
}

std::string ScreenObjectHost::DynamicFieldContent(EditorEngine&, int32_t index) {
    // The guard is released only after the returned string has been built, so it covers the whole
    // computation.
    const TimerHold hold;
    return editor_.Application().objects.DynamicFieldContent(editor_, index);
}

std::shared_ptr<ObjectControl> ScreenObjectHost::MakeControl(EditorEngine&,
                                                             const ControlOrder& order) {
    const uint8_t kind = ObjectRefKind(order.ref);
    QWidget* w = nullptr;
    switch (kind) {
    case inputStat:
        w = order.subtype == TFormFieldRecord::FloatingFrame ? MakeFloatingFrame(order)
                                                             : MakeFormField(order);
        break;
    case inputDin: w = MakeDynamicField(order); break;
    case bottoneCGI: w = MakeButton(order); break;
    case inizioForm:
        w = ColouredPanel(editor_.PaintBox(), White);
        w->setGeometry(0, order.markerTop, order.width, order.height);
        break;
    case multiMedia: w = MakeClipPanel(order); break;
    default: break;
    }
    // An unknown kind or subtype ends here with an empty pointer, so callers must be ready for an
    // object without a control.
    if (!w) return {};
    w->hide();
    // This replaces any size the maker gave, and a negative height becomes 0. A form's start
    // marker keeps the geometry set above, since it alone has its own top position.
    if (kind != inizioForm) w->setGeometry(0, 0, order.width, std::max(order.height, 0));
    // Bind must come after the maker has finished, because it reaches only the inner widgets that
    // exist by then. A nested editor gets the tag but not this host's event filter, so its events
    // are not handled as those of a single control.
    if (!qobject_cast<TKVEdit*>(w)) Bind(w, order.ref);
    else SetControlTag(w, order.ref);
    // Finds the clip by the object name MakeClipPanel gives it. The result is null when that
    // method has already deleted the clip.
    QObject* player = kind == multiMedia ? w->findChild<QObject*>("MediaPlayer") : nullptr;
    return std::make_shared<EmbeddedControl>(w, player);
}

// Builds a field from its stored record. The initial text is put in only when ShowValue() allows
// it; otherwise the box starts empty. Floating frames share this record type, but MakeControl
// sends them elsewhere first.
QWidget* ScreenObjectHost::MakeFormField(const ControlOrder& order) {
    QWidget* parent = editor_.PaintBox();
    TFormFieldRecord& f = ObjectStore.FormField(static_cast<int32_t>(ObjectRefIndex(order.ref)));
    switch (f.Subtype) {
    case 1:
    case 2:
    case 3: {
        auto* edit = new QLineEdit(parent);
        edit->setFont(QApplication::font());
        if (f.Subtype == 2) {
            edit->setStyle(PasswordStyle());
            edit->setEchoMode(QLineEdit::Password);
        }
        if (f.ShowValue()) edit->setText(ToQString(f.Value().str()));
        return edit;
    }
    case 4: return Memo(parent, f.ShowValue() ? BlockText(f) : std::string(), false);
    case 5: return ColouredPanel(parent, Yellow);
    case 6:
    // Radio buttons and check boxes of this kind have no caption of their own, so only the mark is
    // drawn.
    case 7: return Toggle(f.Subtype == 6, f.Checked() != 0, {}, QApplication::font());
    case 8: return ChoicePanel(parent, OptionListBox, f.MultipleSelection() != 0, BlockText(f));
    case 9: return ChoicePanel(parent, OptionComboBox, false, BlockText(f));
    case 10:
    case 11:
    case 12: return ColouredPanel(parent, f.Subtype == 12 ? Purple : Red);
    default: return nullptr;
    }
}

// Builds a field from the content carried by the order rather than from text in the record; an
// order without content counts as empty text. The order's font is used for toggles and option
// groups, while edits and lists use the application font.
QWidget* ScreenObjectHost::MakeDynamicField(const ControlOrder& order) {
    QWidget* parent = editor_.PaintBox();
    TDynamicFieldRecord& f =
        ObjectStore.DynamicField(static_cast<int32_t>(ObjectRefIndex(order.ref)));
    const std::string content = order.content ? *order.content : std::string();
    const QFont font = editor_.Measurer().Font(order.font);
    const int fontHeight = QFontMetrics(font).height();
    switch (f.Subtype) {
    case 1: {
        auto* edit = new QLineEdit(ToQString(content), parent);
        edit->setFont(QApplication::font());
        return edit;
    }
    case 2: return Memo(parent, content, false);
    case 3: {
        QFrame* panel = ColouredPanel(parent, Yellow);
        auto* caption = new QLabel(ToQString(content), panel);
        // The label is far wider than most panels, so the text is not cut at the label's own edge;
        // the panel clips whatever passes its border.
        caption->setGeometry(2, 0, 1000, order.height);
        return panel;
    }
    case 4:
    case 5: {
        std::string caption;
        // One pass over the content gives both the caption and the initial state, so it must run
        // before the toggle is made.
        const bool checked = ReadFirstOption(content, caption, 255);
        QWidget* toggle = Toggle(f.Subtype == 4, checked, ToQString(caption), font);
        toggle->resize(order.width, fontHeight);
        return toggle;
    }
    case 6: return ChoicePanel(parent, OptionListBox, f.MultipleSelection != 0, content);
    case 7: return ChoicePanel(parent, OptionComboBox, false, content);
    case 8:
    case 11:
    case 12: return Memo(parent, content, true);
    case 9:
    case 10: {
        auto* panel = new OptionFieldPanel(parent);
        panel->setFont(font);
        SetControlTag(panel, order.ref);
        // The call returns the number of rows it made, which gives the group its height: 3 rows of
        // a 16 pixel font make 48. MakeControl later sets the height of the order instead.
        const int rows =
            CreateOptionButtons(fontHeight, f.Subtype == 9 ? OptionRadioButtons : OptionCheckBoxes,
                                panel, panel->Values, content.c_str(), nullptr);
        // A group's radio buttons exclude one another within their panel.
        panel->resize(order.width, rows * fontHeight);
        return panel;
    }
    default: return nullptr;
    }
}

namespace {

// An image button: its picture, drawn a little lower and to the right while pressed.
class ImageButtonBox final : public QWidget {
public:
    // Handles only painting and the left press. The release is handled in the host's eventFilter,
    // which is installed by Bind.
    ImageButtonBox(TKVEdit& editor, QWidget* parent) : QWidget(parent), editor_(editor) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        ImageButtonPaint(editor_, this, p);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) ImageButtonMouseDown(editor_, this);
    }

private:
    TKVEdit& editor_;
};

} // namespace

// The font is set before the caption because SetCaption fits the height to the current font. Check
// boxes need no connection here, as they flip their own state; a radio button can only check
// itself, so RadioClick has to deal with the rest of its group.
QWidget* ScreenObjectHost::Toggle(bool radio, bool checked, const QString& caption,
                                  const QFont& font) {
    SelfDrawnToggle* toggle =
        radio ? static_cast<SelfDrawnToggle*>(new TRadioButtonT(editor_.PaintBox()))
              : new TCheckBoxT(editor_.PaintBox());
    toggle->setFont(font);
    toggle->SetCaption(caption);
    toggle->SetChecked(checked);
    // Radio buttons of one name are grouped by the editor.
    if (radio)
        connect(toggle, &SelfDrawnToggle::clicked, this,
                [this, toggle] { RadioClick(editor_, toggle); });
    return toggle;
}

// Subtype 2 is drawn as a picture; other subtypes become a push button with a bold caption.
// NoFocus leaves the keyboard focus in the field being edited when the button is clicked.
QWidget* ScreenObjectHost::MakeButton(const ControlOrder& order) {
    TFormButtonRecord& b = ObjectStore.FormButton(static_cast<int32_t>(ObjectRefIndex(order.ref)));
    if (b.Subtype == 2) {
        auto* box = new ImageButtonBox(editor_, editor_.PaintBox());
        box->setCursor(Qt::PointingHandCursor);
        return box;
    }
    auto* button = new QPushButton(ToQString(b.Caption.str()), editor_.PaintBox());
    QFont font = QApplication::font();
    font.setBold(true);
    button->setFont(font);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QWidget* ScreenObjectHost::MakeFloatingFrame(const ControlOrder& order) {
    TFormFieldRecord& f = ObjectStore.FormField(static_cast<int32_t>(ObjectRefIndex(order.ref)));
    const int32_t page = f.FramePageShown();
    // A frame showing a page already open around it would open it again inside itself
    // without end: it stays an empty panel of its size.
    for (QObject* o = &editor_; o; o = o->parent()) {
        auto* around = qobject_cast<TKVEdit*>(o);
        if (around && around->Engine().Spec.Page == page) {
            ShowInfo("La cornice mobile mostra una pagina gi\xE0 aperta intorno a essa:\r"
                     "la pagina non viene mostrata.");
            return ColouredPanel(editor_.PaintBox(), static_cast<uint32_t>(f.FrameBorderColor()));
        }
    }
    auto* frame = new TKVEdit(editor_.Application(), editor_.PaintBox());
    frame->setObjectName("FloatingFrame");
    frame->setAutoFillBackground(true);
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, FromColorRef(static_cast<uint32_t>(f.FrameBorderColor())));
    frame->setPalette(pal);
    // Starts from a plain one-page frame and overrides only the scrolling and the margins with the
    // values of the record.
    TFrameSpec spec = SinglePageFrame(page);
    spec.Scrolling = f.FrameScrolling();
    spec.MarginHeight = f.FrameMarginHeight();
    spec.MarginWidth = f.FrameMarginWidth();
    TEditorSetup setup;
    setup.NavigationTimer = editor_.Application().objects.FrameNavigationTimer(f.FrameLinksStay());
    setup.MainEditor = true;
    // The frame follows the mode of the page around it.
    setup.Mode = editor_.Engine().Setup.Mode;
    setup.Editing = editor_.Engine().Setup.Editing;
    frame->Configure(spec, editor_.PaintBox(), setup, true);
    frame->SetTuttoCreato(true);
    frame->SetBounds(0, 0, order.width, std::max(order.height, 0));
    return frame;
}

namespace {

// A clip's player as the handlers of the page use it.
class PanelClip final : public MediaClip, public MediaPlayer {
public:
    using MediaClip::MediaClip;
    // Joins the MediaPlayer interface to the functions of MediaClip. The qualified names matter: a
    // bare Play() here would call itself without end.
    void Play() override { MediaClip::Play(); }
    void Stop() override { MediaClip::Stop(); }
    void Rewind() override { MediaClip::Rewind(); }
    void SetNotify(bool on) override { MediaClip::SetNotify(on); }
};

// The player's own buttons: play, and stop with the clip wound back.
QWidget* PlayerButtons(QWidget* panel, PanelClip* clip, int height) {
    auto* bar = new QWidget(panel);
    bar->setObjectName("PlayerButtons");
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto add = [&](const char* name, QStyle::StandardPixmap icon, auto action) {
        auto* b = new QToolButton(bar);
        b->setObjectName(name);
        b->setIcon(StandardIcon(bar, icon));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        // The clip is the context of the connection, so deleting the clip also drops it. The
        // buttons may therefore outlive the clip without their captured pointer being used.
        QObject::connect(b, &QToolButton::clicked, clip, action);
        layout->addWidget(b);
    };
    add("BPlay", QStyle::SP_MediaPlay, [clip] { clip->MediaClip::Play(); });
    add("BStop", QStyle::SP_MediaStop, [clip] {
        clip->MediaClip::Stop();
        clip->MediaClip::Rewind();
    });
    layout->addStretch();
    bar->setGeometry(0, 0, panel->width(), height);
    return bar;
}

} // namespace

// Builds the panel, its clip and, for action type 0, a button bar. The record is changed in place:
// a clip with no path or one that fails to open gets a play counter of 0, which leads to its
// deletion at the end.
QWidget* ScreenObjectHost::MakeClipPanel(const ControlOrder& order) {
    const EditorEngine& e = editor_.Engine();
    QFrame* panel =
        ColouredPanel(editor_.PaintBox(), e.PageRecord ? uint32_t(e.PageRecord->BackColor) : White);
    // Sized here already, although MakeControl repeats it, because the button bar and the video
    // area are computed from the panel's size.
    panel->resize(order.width, std::max(order.height, 0));
    TMultimediaRecord& r = ObjectStore.Multimedia(static_cast<int32_t>(ObjectRefIndex(order.ref)));
    std::string path;
    // The path stays empty unless the link exists and is not marked free, and an empty path is
    // never opened.
    if (ObjectStore.Has(genLink, r.MediaFile) &&
        ObjectStore.GenLink(r.MediaFile).Status != FreeLink)
        path = ObjectStore.GenLink(r.MediaFile).SourcePath();
    auto* clip = new PanelClip(path, r.Subtype == 2, panel, panel);
    clip->setObjectName("MediaPlayer");
    SetControlTag(clip, order.ref);
    if (path.empty() || !clip->Open()) r.PlayCounter = 0;
    const int buttons = r.ActionType == 0 ? ControlMetrics.PlayerHeight : 0;
    if (r.ActionType == 0) PlayerButtons(panel, clip, buttons);
    // The video takes what the bar leaves: in a panel of 320 by 240 with a bar of 30, it starts at
    // row 30 and is 210 high. Without a bar it fills the panel.
    if (clip->CanShowVideo())
        clip->SetDisplayRect(QRect(0, buttons, panel->width(), panel->height() - buttons));
    if (r.ActionType == 1) {
        // The handler is connected and notification switched on before playing starts, so that
        // even a very short clip cannot end unnoticed.
        connect(clip, &MediaClip::Notify, panel, [this, panel] { MediaNotify(editor_, panel); });
        clip->SetNotify(true);
        if (r.PlayCounter != 0) clip->MediaClip::Play();
    }
    // A clip that will not play again leaves the panel without a player.
    if (r.PlayCounter == 0) delete clip;
    return panel;
}

// Qt sends mouse events to the innermost widget, such as the viewport of a memo, so the children
// need the filter as well. Mouse tracking makes moves arrive with no button held. A child that
// already has a tag keeps it.
void ScreenObjectHost::Bind(QWidget* w, ObjectRef ref) {
    SetControlTag(w, ref);
    w->setMouseTracking(true);
    w->installEventFilter(this);
    for (QWidget* inner : w->findChildren<QWidget*>()) {
        if (ControlTag(inner) == 0) SetControlTag(inner, ref);
        inner->setMouseTracking(true);
        inner->installEventFilter(this);
    }
}

// Returning true stops the event before the widget sees it; false lets the widget handle it as
// usual.
bool ScreenObjectHost::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    switch (event->type()) {
    case QEvent::MouseMove: EmbeddedMouseMove(editor_, w); break;
    case QEvent::ContextMenu: {
        const QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
        editor_.Application().objects.ShowControlPopup(editor_, ControlTag(w),
                                                       Point{at.x(), at.y()});
        // Consumed, so the built-in menu of an edit or memo does not open as well.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const ObjectRef ref = ControlTag(w);
        const uint8_t kind = ObjectRefKind(ref);
        // Fields are left alone here: their releases go on to the widget, which is how a
        // self-drawn toggle changes state.
        if (kind != bottoneCGI && kind != multiMedia) break;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton) break;
        const QPoint at = mouse->position().toPoint();
        // The button shows itself released first; the submission may take a while.
        if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setDown(false);
        ButtonMouseUp(editor_, w, at);
        // A release also arrives when the pointer was dragged off the widget, so the position is
        // checked: at a width of 100, x must be 0 to 99.
        if (kind == multiMedia && w->rect().contains(at)) MediaClick(editor_, w);
        // The release of a form button ends here, so a QPushButton never handles it itself or
        // emits clicked for it.
        return kind == bottoneCGI;
    }
    default: break;
    }
    return false;
}

} // namespace tavo
