// What the publish, delete and fetch dialogs share: the server behind the dialogue form,
// password and folder edits, the course lists and the hooks into the main window.
#include "net/forms/UploadForms.h"

#include "document/Messages.h"
#include "document/ProgramSettings.h"
#include "net/CourseIndex.h"
#include "net/UploadRequests.h"
#include "net/UploadScript.h"
#include "net/forms/TfStoDial.h"
#include "platform/Text.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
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

void LoadCourseRights(CourseLists& courses, QLineEdit* Eutente, QPlainTextEdit* MemoRxBuf) {
    try {
        UseSettingsServer();
        Eutente->setText(ToQString(ProgramSettings.Utente));
        if (ProgramSettings.TavoBaseDir.empty() || ProgramSettings.TavoBaseDir.back() != '/')
            ProgramSettings.TavoBaseDir = (ProgramSettings.TavoBaseDir + "/").substr(0, 127);
        courses.Clear();
        MemoLines answer;
        int status = UploadScript(DialogueForm().Dialogue()).RequestUserRights(answer);
        SetMemoLines(MemoRxBuf, answer);
        if (status != 200) {
            ShowInfo("Non riesco a rintracciare la lista utenti sul server.");
            return;
        }
        courses.Fill(ParseUserRights(answer, ProgramSettings.Utente));
        if (courses.CBcorsi->count() == 0)
            ShowInfo("Non trovo alcuna directory sul sistema remoto\r\na cui l' utente "
                     "selezionato abbia diritto di accesso.\r\nCambiare la configurazione, "
                     "contattare il sistemista,\r\no immettere la directory manualmente.");
    } catch (const std::exception&) {}
}

void LoadCourseIndex(const CourseLists& courses, QListWidget* Ltavo, MemoLines& index,
                     QPlainTextEdit* MemoTavoIndx, bool tellMissing) {
    Ltavo->clear();
    index.clear();
    if (courses.CBcorsi->currentIndex() < 0) return;
    FormPublishServer server;
    int status = server.FetchServerText(courses.ReadFolder() + "lista.html", index);
    SetMemoLines(MemoTavoIndx, index);
    if (status != 200) {
        index.clear();
        if (tellMissing) ShowInfo("Non trovo ipertesti disponibili per questo corso/argomento.");
        return;
    }
    QStringList names;
    for (const std::string& name : EntryNames(index)) names << ToQString(name);
    Ltavo->addItems(names);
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

QLabel* NewLabel(QWidget* parent, const char* text, QRect geometry, const char* name) {
    auto* label = new QLabel(ToQString(text), parent);
    if (name) label->setObjectName(name);
    label->setGeometry(geometry);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* NewButton(QWidget* parent, const char* name, const char* text, QRect geometry) {
    auto* button = new QPushButton(ToQString(text), parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}

QComboBox* NewHiddenCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->hide();
    return combo;
}

QPlainTextEdit* NewHiddenMemo(QWidget* parent, const char* name) {
    QPlainTextEdit* memo = NewMemo(parent, name);
    memo->hide();
    return memo;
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
    for (const std::string& line : lines) text << ToQString(line);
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
