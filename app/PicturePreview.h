// The preview of a picture object in the dialogs that choose one: drawn at its own size
// on the button face, through its transparent colour when it has one.
#pragma once

#include <QFrame>
#include <cstdint>

namespace tavo {

class PicturePreview : public QFrame {
    Q_OBJECT
public:
    explicit PicturePreview(QWidget* parent = nullptr);

    // Shows picture `index` (kind 5), reading it when it is not loaded; an index that
    // names no picture shows nothing.
    void ShowObject(int32_t index);
    int32_t ShownPicture() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t shown_ = -1;
};

} // namespace tavo
