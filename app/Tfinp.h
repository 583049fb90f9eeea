// The address dialog of web browsing and HTML import.
#pragma once

#include "app/LazyForm.h"
#include <QDialog>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavo {

class Tfinp : public QDialog {
    Q_OBJECT
public:
    explicit Tfinp(QWidget* parent = nullptr);

    // Shows the dialog modally: the address entered, nothing when cancelled. The box
    // keeps the last address for the next time.
    std::optional<std::string> AskAddress();

    // "Sfoglia": a local HTML file, taken as a file:// address at once.
    void BSfogliaClick();

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BSfoglia = nullptr;
    QPushButton* BOk = nullptr;
    QPushButton* BAnnulla = nullptr;
};

// The one instance, created at program start.
extern LazyForm<Tfinp> finp;

} // namespace tavo
