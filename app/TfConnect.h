// The connecting form of the server dialogue.
#pragma once

#include "app/LazyForm.h"
#include <QDialog>
#include <cstdint>

namespace tavo {

class TfConnect : public QDialog {
    Q_OBJECT
public:
    explicit TfConnect(QWidget* parent = nullptr);
};

// The one instance, created at program start.
extern LazyForm<TfConnect> fConnect;

} // namespace tavo
