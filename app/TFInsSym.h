// The symbol form: a grid of the characters 32 to 255, with a magnifier over the cell
// being pressed.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace tavo {

class TFInsSym : public QDialog {
    Q_OBJECT
public:
    explicit TFInsSym(QWidget* parent = nullptr);

    void FormShow();
    void StringGrid1SelectCell(int column, int row);
    void StringGrid1MouseUp();
    void Button2Click(); // OK

    // The character chosen, after OK.
    char ChosenChar = ' ';

    QTableWidget* StringGrid1 = nullptr;
    QLabel* Panel1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tavo
