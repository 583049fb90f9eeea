// Radio buttons and check boxes of the form fields in pages, drawn by the program itself
// on a transparent background, so that the page shows around them.
#pragma once

#include <QString>
#include <QWidget>

namespace tavo {

// What the two share: the caption, the checked state, the press.
class SelfDrawnToggle : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit SelfDrawnToggle(QWidget* parent = nullptr);

    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    // At most 255 characters.
    QString Caption() const { return caption_.left(255); }
    void SetCaption(const QString& caption);
    bool Pressed() const { return pressed_; }

signals:
    // Released on the control (its OnClick).
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The button or box from x 0 to 12, its top at `top`.
    virtual void PaintMark(QPainter& canvas, int top) = 0;
    // A release on the control: a radio button checks itself, a check box toggles.
    virtual void Toggle() = 0;

private:
    void FitHeight();
    bool checked_ = false;
    bool pressed_ = false;
    QString caption_;
};

class TRadioButtonT : public SelfDrawnToggle {
    Q_OBJECT
public:
    explicit TRadioButtonT(QWidget* parent = nullptr);

protected:
    void PaintMark(QPainter& canvas, int top) override;
    void Toggle() override;
};

class TCheckBoxT : public SelfDrawnToggle {
    Q_OBJECT
public:
    explicit TCheckBoxT(QWidget* parent = nullptr);

protected:
    void PaintMark(QPainter& canvas, int top) override;
    void Toggle() override;
};

} // namespace tavo
