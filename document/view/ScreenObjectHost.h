// The editor's object host on screen: the layout measures the objects of a page, and this
// makes the widgets that stand for them (fields, lists, buttons, markers, panels, floating
// frames) as children of the editor's paint box, hidden until painting places them.
#pragma once

#include "document/LayoutObjectHost.h"
#include "document/ObjectRef.h"

#include <QObject>

namespace tavo {

class TKVEdit;

class ScreenObjectHost final : public QObject, public LayoutObjectHost {
public:
    explicit ScreenObjectHost(TKVEdit& editor);

    std::shared_ptr<ObjectControl> MakeControl(EditorEngine& editor,
                                               const ControlOrder& order) override;
    std::string DynamicFieldContent(EditorEngine& editor, int32_t index) override;
    int PageAreaHeight() const override;

protected:
    // Mouse moves over every control, and the release of form buttons, reach the editor's
    // handlers.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* MakeFormField(const ControlOrder& order);
    QWidget* MakeDynamicField(const ControlOrder& order);
    QWidget* MakeButton(const ControlOrder& order);
    // A self-drawn radio button or check box.
    QWidget* Toggle(bool radio, bool checked, const QString& caption, const QFont& font);
    QWidget* MakeFloatingFrame(const ControlOrder& order);
    QWidget* MakeClipPanel(const ControlOrder& order);
    // Tags `w` (and the widgets inside it) with the object and watches their events.
    void Bind(QWidget* w, ObjectRef ref);

    TKVEdit& editor_;
};

} // namespace tavo
