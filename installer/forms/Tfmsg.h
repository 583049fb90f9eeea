// The installer's information box: one text and "&Ok", above every other window.
#pragma once

#include <QDialog>
#include <string_view>

class QLabel;
class QPushButton;

namespace tavo {

class Tfmsg : public QDialog {
    Q_OBJECT
public:
    explicit Tfmsg(QWidget* parent = nullptr);
    ~Tfmsg() override;

    // Puts the text into the label and shows the box modally.
    void ShowText(std::string_view text);

    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
};

extern Tfmsg* fmsg;

} // namespace tavo
