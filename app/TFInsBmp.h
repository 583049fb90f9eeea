// The form that turns a clipboard picture into a file.
#pragma once

#include <QDialog>
#include <cstdint>

namespace tavo {

class TFInsBmp : public QDialog {
    Q_OBJECT
public:
    explicit TFInsBmp(QWidget* parent = nullptr);
};

// The one instance, created at program start.
extern TFInsBmp* FInsBmp;

} // namespace tavo
