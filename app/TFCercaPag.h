// The object usage search: every page that uses a chosen page, URL, file, keyword,
// picture, map or program link, with a preview of the object and of each page found.
#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace tavo {

struct EditorApplication;

class TKVPreview;

class TFCercaPag : public QDialog {
    Q_OBJECT
public:
    // `editors`: what the preview's editor is made with.
    explicit TFCercaPag(const EditorApplication& editors, QWidget* parent = nullptr);

    // The kind searched (0-7) and the object; after OK, the page to show.
    uint8_t SearchKind = 0;
    int32_t SearchIndex = 0;
    bool StopRequested = false;
    // The pages found, in the order of ListaPag.
    std::vector<int32_t> FoundPages;

    void ShowSearchKind();
    void LTipoOggChange();
    void RefreshChosenObject(bool pushHistory);
    void BCercaClick();
    void BInterrompiClick();
    void ListaPagClick();
    void BeditorClick();
    void BEditPPClick();
    void BCercaOggClick();

    QComboBox* LTipoOgg;
    QListWidget* LNomeOgg;
    QLineEdit* Etitolo;
    QPushButton *BCercaOgg, *BPrecedente;
    TKVPreview* KVPreview1;
    QPushButton* BCerca;
    QFrame* PRicerca;
    QProgressBar* Gauge1;
    QPushButton* BInterrompi;
    QListWidget* ListaPag;
    QFrame* Panel1;
    TKVPreview* KVPreview2;
    QPushButton *Beditor, *BEditPP, *BChiudi;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool searching_ = false;
};

} // namespace tavo
