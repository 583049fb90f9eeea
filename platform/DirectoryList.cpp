// Directory list and drive combo.
#include "platform/DirectoryList.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStyle>

namespace tavo {

namespace {
constexpr int FolderRole = Qt::UserRole;
}

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // As a directory list does: a double click (or Enter) opens the folder.
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item && SetDirectory(item->data(FolderRole).toString()))
            emit DirectoryChanged(directory_);
    });
    SetDirectory(QDir::currentPath());
}

bool DirectoryListBox::SetDirectory(const QString& folder) {
    QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir()) return false;
    directory_ = QDir::cleanPath(info.absoluteFilePath());
    Fill();
    return true;
}

void DirectoryListBox::Fill() {
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
    QStringList parts = directory_.split('/', Qt::SkipEmptyParts);
    QString path = "/";
    int depth = 0;
    auto add = [&](const QString& text, const QString& folder, const QIcon& icon) {
        auto* item = new QListWidgetItem(icon, QString(depth * 2, ' ') + text, this);
        item->setData(FolderRole, folder);
        return item;
    };
    QListWidgetItem* current = add("/", "/", open);
    for (const QString& part : parts) {
        ++depth;
        path = QDir::cleanPath(path + "/" + part);
        current = add(part, path, open);
    }
    setCurrentItem(current);
    ++depth;
    QDir dir(directory_);
    for (const QString& child : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        add(child, QDir::cleanPath(directory_ + "/" + child), closed);
    scrollToItem(current);
}

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {
    QStringList roots{"/", QDir::homePath()};
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        QString root = v.rootPath();
        if (!v.isValid() || !v.isReady() || roots.contains(root)) continue;
        if (root.startsWith("/media/") || root.startsWith("/run/media/") ||
            root.startsWith("/mnt/"))
            roots << root;
    }
    for (const QString& r : roots) addItem(r, r);
    connect(this, &QComboBox::activated, this,
            [this](int index) { emit DriveChanged(itemData(index).toString()); });
}

void DriveComboBox::ShowDriveOf(const QString& folder) {
    int best = 0, bestLength = 0;
    for (int i = 0; i < count(); ++i) {
        QString r = itemData(i).toString();
        QString withSlash = r.endsWith('/') ? r : r + "/";
        if ((folder == r || folder.startsWith(withSlash)) && r.size() > bestLength)
            best = i, bestLength = int(r.size());
    }
    QSignalBlocker quiet(this);
    setCurrentIndex(best);
}

} // namespace tavo
