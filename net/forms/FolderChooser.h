// A local folder list of the fetch dialogs: a drive box and the folders below it.
#pragma once

#include <QComboBox>

#include <string>

class QFileSystemModel;
class QTreeView;
class QWidget;

namespace tavo {

// A local folder list: the folders below the chosen drive, one selected.
struct FolderChooser {
    QComboBox* DriveComboBox1;
    QTreeView* DirectoryListBox1;
    QFileSystemModel* model;
    void Build(QWidget* parent);
    std::string Folder() const;
    void SetFolder(const std::string& folder);
    void Refresh();
};

// "/" added when missing: the folder and a name give a path.
std::string WithSlash(std::string folder);

} // namespace tavo
