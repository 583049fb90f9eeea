// What the publish, delete and fetch dialogs share: the server behind the dialogue form,
// password and folder edits, the course lists and the hooks into the main window.
#include "net/forms/UploadForms.h"

#include "document/ProgramSettings.h"
#include "net/UploadRequests.h"
#include "net/UploadScript.h"
#include "net/forms/TfStoDial.h"
#include "platform/Text.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QProxyStyle>
#include <QTreeView>
#include <stdexcept>

namespace tavo {

std::function<void(QWidget* parent)> ShowServerOptions;

TfStoDial& DialogueForm() {
    if (!fStoDial) throw std::runtime_error("no server dialogue");
    return *fStoDial;
}

int FormPublishServer::FetchServerText(const std::string& path, MemoLines& memo) {
    return DialogueForm().FetchServerText(RequestPathText(path), memo);
}

bool FormPublishServer::PutFile(const std::string& localPath, const std::string& folder,
                                const std::string& remoteName) {
    return UploadScript(DialogueForm().Dialogue()).PutFile(localPath, folder, remoteName);
}

bool FormPublishServer::DeleteServerFile(const std::string& folder, const std::string& name) {
    return UploadScript(DialogueForm().Dialogue()).DeleteServerFile(folder, name);
}

void UseSettingsServer() {
    DialogueForm().SetServer(ProgramSettings.Server, uint16_t(ProgramSettings.Porta));
}

namespace {

class HashPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '#';
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

QLineEdit* NewPasswordEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    auto* style = new HashPasswordStyle;
    style->setParent(edit);
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
    edit->setMaxLength(40);
    return edit;
}

QLineEdit* NewLowerCaseEdit(QWidget* parent, const char* name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        QString lower = text.toLower();
        if (lower == text) return;
        int cursor = edit->cursorPosition();
        edit->setText(lower);
        edit->setCursorPosition(cursor);
    });
    return edit;
}

QPlainTextEdit* NewMemo(QWidget* parent, const char* name) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

void SetMemoLines(QPlainTextEdit* memo, const MemoLines& lines) {
    QStringList text;
    for (const std::string& line : lines)
        text << ToQString(line);
    memo->setPlainText(text.join('\n'));
}

void CourseLists::Clear() {
    CBcorsi->clear();
    CBdirWrite->clear();
    CBdirRead->clear();
}

void CourseLists::Fill(const std::vector<CourseRight>& rights) {
    for (const CourseRight& right : rights) {
        CBcorsi->addItem(ToQString(right.description));
        CBdirWrite->addItem(ToQString(right.writeFolder));
        CBdirRead->addItem(ToQString(right.readFolder));
    }
    if (!rights.empty()) {
        CBdirWrite->setCurrentIndex(0);
        CBdirRead->setCurrentIndex(0);
        CBcorsi->setCurrentIndex(0);
    }
}

std::string CourseLists::WriteFolder() const {
    int i = CBcorsi->currentIndex();
    return i < 0 ? std::string() : FromQString(CBdirWrite->itemText(i));
}

std::string CourseLists::ReadFolder() const {
    int i = CBcorsi->currentIndex();
    return i < 0 ? std::string() : FromQString(CBdirRead->itemText(i));
}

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
                     [this](const QString& drive) { SetFolder(drive.toStdString()); });
    SetFolder(QDir::homePath().toStdString());
}

std::string FolderChooser::Folder() const {
    QModelIndex index = DirectoryListBox1->currentIndex();
    return (index.isValid() ? model->filePath(index) : QDir::homePath()).toStdString();
}

void FolderChooser::SetFolder(const std::string& folder) {
    QModelIndex index = model->index(QString::fromStdString(folder));
    DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->scrollTo(index);
    DirectoryListBox1->expand(index);
}

void FolderChooser::Refresh() {
    SetFolder(Folder());
}

} // namespace tavo
