// The frame-set designer.
#pragma once

#include <QDialog>
#include <cstdint>

namespace tavo {

class Tfframes : public QDialog {
    Q_OBJECT
public:
    explicit Tfframes(QWidget* parent = nullptr);
};

// The one instance, created at program start.
extern Tfframes* fframes;

} // namespace tavo
