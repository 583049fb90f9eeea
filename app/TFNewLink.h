// The object manager.
#pragma once

#include <QDialog>
#include <cstdint>

namespace tavo {

class TFNewLink : public QDialog {
    Q_OBJECT
public:
    explicit TFNewLink(QWidget* parent = nullptr);
};

// The one instance, created at program start.
extern TFNewLink* FNewLink;

} // namespace tavo
