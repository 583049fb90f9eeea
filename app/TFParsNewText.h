// The page properties form.
#pragma once

#include <QDialog>
#include <cstdint>

namespace tavo {

class TFParsNewText : public QDialog {
    Q_OBJECT
public:
    explicit TFParsNewText(QWidget* parent = nullptr);
};

// The one instance, created at program start.
extern TFParsNewText* FParsNewText;

} // namespace tavo
