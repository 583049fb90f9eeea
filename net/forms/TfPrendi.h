// The fetch dialog for any file: a web address downloaded into a local folder.
#pragma once

#include "net/forms/UploadForms.h"

#include <QDialog>

class QPushButton;

namespace tavo {

class TfPrendi : public QDialog {
    Q_OBJECT
public:
    static constexpr int BrowserResult = 4; // open the address in the web view

    explicit TfPrendi(QWidget* parent = nullptr);

    // The address the dialog starts with, set before showing.
    void SetInitialUrl(const std::string& url) { InitialUrl = url.substr(0, 255); }

    QLineEdit* Efile;
    QPushButton* Button2;
    QLineEdit* Erete;
    QLineEdit* EServer;
    QLineEdit* Eporta;
    QLineEdit* Edit1;
    FolderChooser folders;
    QPushButton* BOk;
    QPushButton* Button1;
    QPushButton* Button3;

public slots:
    void FormShow();
    void EfileChange();
    void BOkClick();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override; // FormClose

private:
    std::string InitialUrl;
};

} // namespace tavo
