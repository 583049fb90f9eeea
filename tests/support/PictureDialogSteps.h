// What tests do in the picture and map dialog as a user does it: a file chosen in the file
// list with the mouse, zones dragged into place by their middle and a corner handle.
#pragma once

#include "app/Tfcarica.h"
#include "document/view/TZona.h"
#include "platform/Text.h"

#include "MouseAtPlace.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace tavo::test {

// The file list shows `path`'s folder (as a click in the folder list would), and the
// file's entry is clicked once the list has read the folder.
inline void ChooseFile(Tfcarica& dialog, const std::string& path) {
    const QFileInfo file(PathToQString(path));
    dialog.SetFolder(file.absolutePath());
    auto* model = qobject_cast<QFileSystemModel*>(dialog.FileListBox1->model());
    ASSERT_TRUE(model);
    QModelIndex entry;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            entry = model->index(file.absoluteFilePath());
            return entry.isValid() && !dialog.FileListBox1->visualRect(entry).isEmpty();
        },
        10000))
        << path;
    ClickItemAtItsPlace(dialog.FileListBox1, entry);
}

// The widget under `at` (in `parent`'s coordinates) pressed, moved by `by` in two steps and
// released there, each place given as the pointer's place on screen: what is dragged moves
// under it meanwhile.
inline void DragAt(QWidget* parent, QPoint at, QPoint by) {
    QWidget* under = parent->childAt(at);
    ASSERT_TRUE(under) << "nothing at " << at.x() << "," << at.y();
    const QPoint start = parent->mapToGlobal(at);
    QTest::mousePress(under, Qt::LeftButton, {}, under->mapFromGlobal(start));
    QTest::mouseMove(under, under->mapFromGlobal(start + by / 2));
    QTest::mouseMove(under, under->mapFromGlobal(start + by));
    QTest::mouseRelease(under, Qt::LeftButton, {}, under->mapFromGlobal(start + by));
}

// The zone dragged by its middle so that its top left corner lands at `to` (a place in the
// paint box), then by its bottom-right handle until it is `size`.
inline void DrawZone(Tfcarica& dialog, TZona& zone, QPoint to, QSize size) {
    QWidget* box = dialog.PaintBox1;
    DragAt(box, zone.geometry().center(), to - zone.pos());
    const QPoint corner = zone.HandleShape(TZona::BottomRight)->geometry().center();
    DragAt(box, corner, QPoint(size.width() - zone.width(), size.height() - zone.height()));
}

} // namespace tavo::test
