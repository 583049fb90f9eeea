// The confirmation asked before each replacement.
#pragma once

#include <QDialog>
#include <cstdint>

namespace tavo {

class TfYesNoPos : public QDialog {
    Q_OBJECT
public:
    explicit TfYesNoPos(QWidget* parent = nullptr);
};

// The one instance, created at program start.
extern TfYesNoPos* fYesNoPos;

} // namespace tavo
