// The keyword manager: the hypertext's keywords, and up to twenty of them for each page,
// in a window that stays open beside the main window while the author works.
#pragma once

#include "app/LazyForm.h"
#include <QDialog>

#include <cstdint>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace tavo {

struct EditorApplication;

class TKVPreview;

class TfKeyy : public QDialog {
    Q_OBJECT
public:
    // `editors`: what the preview's editor is made with.
    explicit TfKeyy(const EditorApplication& editors, QWidget* parent = nullptr);

    // The page shown first; set by the main window before it shows the form.
    int32_t KeywordStartPage = 0;
    // The page whose keywords are listed; -1 none.
    int32_t KeywordPage = -1;
    // The text a keyword had before its last rename.
    std::string LastRenamedKeyword;
    // Reduced to its size bar.
    bool Collapsed = false;

    // The lists filled again from the document: after a page was made or renamed.
    void RefreshKeywordManager();
    void FillGlobalKeywords();
    void ShowPageKeywords();
    void FillPageKeywords();
    void FormResize();

    void BInsPageKeyClick();
    void BReplPageKeyClick();
    void BCancLocKeyClick();
    void BCreaNuovaClick();
    void BReplGlobKeyClick();
    void SpeedButton1Click();
    void LGlobKeyClick();
    void LPageKeyClick();
    void LPageKeyDblClick();
    void BCercaClick();
    void BCercaPagClick();
    void CBPageChange();
    void KVPreview1Change();
    void BsizeClick();
    void BDomandaClick();

    QToolButton* Bsize;
    QWidget* PanelFree;
    QLabel* Label3;
    QListWidget* LGlobKey;
    QWidget* PanelBTN;
    QLineEdit* Etitolo;
    QPushButton *BCreaNuova, *BCerca, *BReplGlobKey, *SpeedButton1;
    QListWidget* LPageKey;
    QPushButton *BInsPageKey, *BReplPageKey, *BCancLocKey;
    QListWidget* CBPage;
    QLineEdit* Edit1;
    QPushButton *BCercaPag, *BPrecedente;
    QCheckBox* CBAnteprima;
    TKVPreview* KVPreview1;
    QPushButton *BDomanda, *BChiudi;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int32_t SelectedGlobal() const;
    void SelectGlobal(int32_t index);
    void EnablePageButtons();
};

// The one instance, created at program start.
extern LazyForm<TfKeyy> fKeyy;

} // namespace tavo
