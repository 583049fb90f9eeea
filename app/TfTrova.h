// The keyword search: the reader picks a keyword, then one of the pages that carry it.
#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace tavo {

class TfTrova : public QDialog {
    Q_OBJECT
public:
    explicit TfTrova(QWidget* parent = nullptr);

    void FormShow();
    void BtrovaClick();
    void BvisualClick();

    // Entry i is the keyword record at position i of LNomeKey.
    std::vector<int32_t> KeywordOrder;
    int KeywordChoice = -1;
    // Entry i is the page at position i of LNomeArg.
    std::vector<int32_t> TopicPages;

    QLabel* Label7 = nullptr;
    QListWidget* LNomeKey = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* LNomeArg = nullptr;
    QPushButton* Bvisual = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tavo
