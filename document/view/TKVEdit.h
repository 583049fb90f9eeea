// The editor control: a panel with a scroll box and a paint box in which one page is shown.
#pragma once

#include "document/EditorEngine.h"
#include "document/view/EditorApplication.h"
#include "document/view/QtTextMeasurer.h"

#include <QScrollArea>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace tavo {

class EditorInputView;
class ScreenObjectHost;
class TKVEdit;

// The editor that tool-bar and key commands act on; nullptr when none.
extern TKVEdit* ActiveEditor;

enum class Bevel { None, Lowered, Raised };

// The drawing surface inside the scroll box.
class EditorPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit EditorPaintBox(TKVEdit& editor, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TKVEdit& editor_;
};

class TKVEdit : public QWidget {
    Q_OBJECT
public:
    // `application` answers what the editor asks of the program; it outlives the editor.
    explicit TKVEdit(const EditorApplication& application, QWidget* owner = nullptr);
    ~TKVEdit() override;

    // Copies the frame description and the setup, takes the parent, sets the
    // mode and, when asked, loads the frame's page.
    void Configure(const TFrameSpec& spec, QWidget* parent, const TEditorSetup& setup,
                   bool loadPage);
    // Places the editor; while everything is created this places the scroll box
    // (and lays the page out again) or the child editors.
    void SetBounds(int left, int top, int width, int height);
    void SetTuttoCreato(bool value);
    bool TuttoCreato() const { return tuttoCreato_; }
    // Stores the pages of this editor, of its frames and of the floating frames on its
    // page; where two of them show one page, the one edited last is stored last.
    void StoreAllPages();
    // Marks this editor as the one edited last (its text was changed).
    void NoteEdited();
    void Activate();
    void SetActiveEditor();
    // The mode and writing state; the maps' hot spots show their outline in editor mode.
    void SetMode(uint8_t mode, uint8_t editing);
    void SetModeRecursive(uint8_t mode, uint8_t editing);
    void SaveScrollPositions(std::vector<int32_t>& positions, int& index) const;
    void RestoreScrollPositions(const std::vector<int32_t>& positions, int& index);

    // The editors of the frames inside this one, in creation order.
    std::vector<TKVEdit*> ChildEditors() const;

    // Puts page text in the editor as a page load does, without laying it out.
    void SetPageText(std::string_view markup);
    void Relayout();
    int VerticalScrollPosition() const;
    void SetVerticalScrollPosition(int y);

    const EditorApplication& Application() const { return application_; }
    // Caret, keys and mouse of this editor.
    EditorInputView& Input() { return *input_; }
    // The scroll box follows the page's height after a layout, and the page is repainted.
    void LayoutChanged();

    EditorEngine& Engine() { return engine_; }
    const EditorEngine& Engine() const { return engine_; }
    QtTextMeasurer& Measurer() { return *measurer_; }
    QScrollArea* ScrollBox() const { return scrollBox_; }
    EditorPaintBox* PaintBox() const { return paintBox_; }
    QTimer* BlinkTimer() const { return blinkTimer_; }
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    Bevel BevelOuter() const { return bevelOuter_; }
    Bevel BevelInner() const { return bevelInner_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceInside(int width, int height);
    void SyncScrollBox();
    // The hot spots of the maps the last full layout placed, made again when they changed.
    void PlaceHotSpots();

    EditorApplication application_;
    EditorEngine engine_;
    std::unique_ptr<EditorInputView> input_;
    std::unique_ptr<QtTextMeasurer> measurer_;
    QScrollArea* scrollBox_;
    EditorPaintBox* paintBox_;
    QTimer* blinkTimer_;
    ScreenObjectHost* objectHost_;
    uint64_t editStamp_ = 0;
    int tag_ = -1;
    bool tuttoCreato_ = false;
    Bevel bevelOuter_ = Bevel::None;
    Bevel bevelInner_ = Bevel::None;
    QSize placedSize_;
    std::vector<class TClicc*> hotSpots_;
    std::vector<HotSpot> placedSpots_;
    uint8_t placedSpotsMode_ = 0;
};

} // namespace tavo
