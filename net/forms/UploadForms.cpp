// The course lists of the publishing dialogs, their rights and their indexes.
#include "net/forms/UploadForms.h"

#include "document/Messages.h"
#include "document/ProgramSettings.h"
#include "net/CourseIndex.h"
#include "net/UploadScript.h"
#include "net/forms/TfStoDial.h"
#include "platform/Text.h"

#include <QListWidget>
#include <stdexcept>

namespace tavo {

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

} // namespace tavo
