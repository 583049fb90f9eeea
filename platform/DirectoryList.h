// The folder choosers of the forms: a directory list (the open folders from the root
// down, then the folders inside the current one) and a combo of the drives, here the
// file system's root, the home folder and the mounted volumes.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QString>

namespace tavo {

class DirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirectoryListBox(QWidget* parent = nullptr);

    // False (and nothing changes) when the folder does not exist.
    bool SetDirectory(const QString& folder);
    const QString& Directory() const { return directory_; }

signals:
    void DirectoryChanged(const QString& folder);

private:
    void Fill();
    QString directory_;
};

class DriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveComboBox(QWidget* parent = nullptr);
    // The drive that holds `folder`, chosen without a change signal.
    void ShowDriveOf(const QString& folder);

signals:
    void DriveChanged(const QString& root);
};

} // namespace tavo
