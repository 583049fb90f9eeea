// What the publish, delete and fetch dialogs share: the course lists and their rights and
// indexes (with the server adapter, the controls and the folder chooser beside them).
#pragma once

#include "net/UserRights.h"
#include "net/forms/FolderChooser.h"
#include "net/forms/FormPublishServer.h"
#include "net/forms/FormWidgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeView;
class QFileSystemModel;

namespace tavo {

class TfStoDial;

// The three parallel lists of the courses.
struct CourseLists {
    QComboBox* CBcorsi;
    QComboBox* CBdirWrite;
    QComboBox* CBdirRead;
    void Clear();
    void Fill(const std::vector<CourseRight>& rights);
    std::string WriteFolder() const; // of the selected course, empty without one
    std::string ReadFolder() const;
};

// The rights as the delete and fetch dialogs read them: the courses into the lists, a
// message when there are none or no rights answer came. Exceptions are swallowed.
void LoadCourseRights(CourseLists& courses, QLineEdit* Eutente, QPlainTextEdit* MemoRxBuf);
// The selected course's lista.html into `index` and its names into Ltavo (emptied without
// a course or an index; `tellMissing` then says so).
void LoadCourseIndex(const CourseLists& courses, QListWidget* Ltavo, MemoLines& index,
                     QPlainTextEdit* MemoTavoIndx, bool tellMissing);

} // namespace tavo
