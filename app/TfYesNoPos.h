// The confirmation asked before each replacement.
#pragma once

#include "app/LazyForm.h"
#include <QDialog>
#include <cstdint>

class QPushButton;

namespace tavo {

class TfYesNoPos : public QDialog {
    Q_OBJECT
public:
    explicit TfYesNoPos(QWidget* parent = nullptr);

    // "&Si" gives 1, "&No" 7.
    QPushButton* BSi = nullptr;
    QPushButton* BNo = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The one instance, created at program start.
extern LazyForm<TfYesNoPos> fYesNoPos;

} // namespace tavo
