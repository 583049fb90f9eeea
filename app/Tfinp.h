// The address dialog of web browsing and HTML import.
#pragma once

#include <QDialog>
#include <cstdint>

namespace tavo {

class Tfinp : public QDialog {
    Q_OBJECT
public:
    explicit Tfinp(QWidget* parent = nullptr);
};

// The one instance, created at program start.
extern Tfinp* finp;

} // namespace tavo
