// The page preview of the print and export dialog: the page clicked in the list, shown
// read-only in an editor of its own.
#pragma once

#include "document/view/EditorApplication.h"

#include <QFrame>

#include <cstdint>

namespace tavo {

class TKVEdit;

class PagePreview : public QFrame {
    Q_OBJECT
public:
    // `editors`: what the preview's editor is made with.
    explicit PagePreview(const EditorApplication& editors, QWidget* parent = nullptr);

    // Shows page `page`; an index that names no page shows nothing new.
    void ShowObject(int32_t page);
    int32_t ShownPage() const { return shown_; }
    TKVEdit* Editor() const { return editor_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    const EditorApplication& editors_;
    TKVEdit* editor_ = nullptr;
    int32_t shown_ = -1;
};

} // namespace tavo
