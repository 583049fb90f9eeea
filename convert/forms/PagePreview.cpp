// The page preview.
#include "convert/forms/PagePreview.h"

#include "document/ObjectStore.h"
#include "document/view/TKVEdit.h"

namespace tavo {

// Shows one page at a time in a preview-mode editor placed inside a box frame. Another page means
// a new editor, while a resize just refits the current one.
PagePreview::PagePreview(const EditorApplication& editors, QWidget* parent)
    : QFrame(parent), editors_(editors) {
    setObjectName("KVPreview1");
    setFrameShape(QFrame::Box);
}

void PagePreview::ShowObject(int32_t page) {
    if (page < 0 || !ObjectStore.Has(testoHtml, page)) return;
    shown_ = page;
    delete editor_;
    const TFrameSpec spec = SinglePageFrame(page);
    TEditorSetup setup;
    setup.MainEditor = false;
    setup.Mode = ModePreview;
    setup.Editing = 0;
    editor_ = new TKVEdit(editors_, this);
    editor_->Configure(spec, this, setup, true);
    editor_->SetTuttoCreato(true);
    // Leaves one pixel on each side for the frame: 200 by 100 gives an editor of 198 by 98.
    editor_->SetBounds(1, 1, width() - 2, height() - 2);
    editor_->setVisible(true);
}

void PagePreview::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    if (editor_) editor_->SetBounds(1, 1, width() - 2, height() - 2);
}

} // namespace tavo
