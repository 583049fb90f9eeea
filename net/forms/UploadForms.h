// What the publish, delete and fetch dialogs share: the server behind the dialogue form,
// password and folder edits, the course lists and the hooks into the main window.
#pragma once

#include "net/CoursePublisher.h"
#include "net/UserRights.h"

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

// The one dialogue form; throws std::runtime_error when the program has none.
TfStoDial& DialogueForm();

// Publishing's server: the dialogue form, its work folder and the upload script.
class FormPublishServer : public PublishServer {
public:
    int FetchServerText(const std::string& path, MemoLines& memo) override;
    bool PutFile(const std::string& localPath, const std::string& folder,
                 const std::string& remoteName) override;
    bool DeleteServerFile(const std::string& folder, const std::string& name) override;
};

// Set by the main window: the program options on their server page. Without it the
// "Configura" buttons only read the rights again.
extern std::function<void(QWidget* parent)> ShowServerOptions;

// Controls placed as the forms place them, named after their components.
QLabel* NewLabel(QWidget* parent, const char* text, QRect geometry, const char* name = nullptr);
QPushButton* NewButton(QWidget* parent, const char* name, const char* text, QRect geometry);
// The lists and memos the dialogs keep out of sight.
QComboBox* NewHiddenCombo(QWidget* parent, const char* name);
QPlainTextEdit* NewHiddenMemo(QWidget* parent, const char* name);

// A password edit that shows "#" for every character.
QLineEdit* NewPasswordEdit(QWidget* parent, const char* name);
// An edit that keeps its text in lower case (at most `maxLength` characters).
QLineEdit* NewLowerCaseEdit(QWidget* parent, const char* name, int maxLength);
QPlainTextEdit* NewMemo(QWidget* parent, const char* name);
void SetMemoLines(QPlainTextEdit* memo, const MemoLines& lines);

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

// Sets the dialogue form's server from the settings Server and Porta.
void UseSettingsServer();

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
