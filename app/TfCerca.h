// The search form of search and replace.
#pragma once

#include <QDialog>
#include <cstdint>

namespace tavo {

class TfCerca : public QDialog {
    Q_OBJECT
public:
    explicit TfCerca(QWidget* parent = nullptr);
};

// The one instance, created at program start.
extern TfCerca* fCerca;

} // namespace tavo
