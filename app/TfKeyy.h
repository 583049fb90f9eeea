// The keyword manager.
#pragma once

#include <QDialog>
#include <cstdint>

namespace tavo {

class TfKeyy : public QDialog {
    Q_OBJECT
public:
    explicit TfKeyy(QWidget* parent = nullptr);
};

// The one instance, created at program start.
extern TfKeyy* fKeyy;

} // namespace tavo
