// The fetch dialogs' folder list.
#include "net/forms/FolderChooser.h"

#include "platform/Text.h"

#include <QDir>
#include <QFileSystemModel>
#include <QTreeView>

namespace tavo {

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

void FolderChooser::Build(QWidget* parent) {
    DriveComboBox1 = new QComboBox(parent);
    DriveComboBox1->setObjectName("DriveComboBox1");
    DriveComboBox1->addItem(QDir::homePath());
    DriveComboBox1->addItem("/");
    model = new QFileSystemModel(parent);
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model->setRootPath("/");
    DirectoryListBox1 = new QTreeView(parent);
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    DirectoryListBox1->setModel(model);
    DirectoryListBox1->setHeaderHidden(true);
    for (int column = 1; column < model->columnCount(); ++column)
        DirectoryListBox1->hideColumn(column);
    QObject::connect(DriveComboBox1, &QComboBox::currentTextChanged, parent,
                     [this](const QString& drive) { SetFolder(PathFromQString(drive)); });
    SetFolder(PathFromQString(QDir::homePath()));
}

std::string FolderChooser::Folder() const {
    QModelIndex index = DirectoryListBox1->currentIndex();
    return PathFromQString(index.isValid() ? model->filePath(index) : QDir::homePath());
}

void FolderChooser::SetFolder(const std::string& folder) {
    QModelIndex index = model->index(PathToQString(folder));
    DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->scrollTo(index);
    DirectoryListBox1->expand(index);
}

void FolderChooser::Refresh() { SetFolder(Folder()); }

} // namespace tavo
