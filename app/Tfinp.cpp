// The address dialog of web browsing and HTML import.
#include "app/Tfinp.h"

#include "app/StartupForms.h"
#include "app/TfPrinc.h"
#include "platform/Text.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavo {

// Asks for a web address or a local file and hands it back as one string, or nothing on cancel.
// AskAddress runs the dialog and reads the edit only once it was accepted. OK accepts what was
// typed, while a file picked in BSfogliaClick is written into the edit and accepted at once, so
// both ways end in the same conversion.
LazyForm<Tfinp> finp;

Tfinp::Tfinp(QWidget* parent) : QDialog(parent) {
    setObjectName("Tfinp");
    setWindowTitle(ToQString("Visualizza/importa HTML"));
    setFixedSize(440, 112);
    Label1 = new QLabel(ToQString("Inserisci l'URL (http://) o il nome del file (file://):"), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(12, 10, 416, 20);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(12, 34, 416, 26);
    Edit1->setMaxLength(255);
    auto button = [this](const char* name, const char* caption, int x) {
        auto* b = new QPushButton(ToQString(caption), this);
        b->setObjectName(name);
        b->setGeometry(x, 72, 96, 28);
        return b;
    };
    BSfoglia = button("BSfoglia", "Sfoglia", 12);
    BOk = button("BOk", "OK", 228);
    BAnnulla = button("BAnnulla", "Annulla", 332);
    BOk->setDefault(true);
    // Without auto-default, Enter still means OK while the focus is on this button.
    BSfoglia->setAutoDefault(false);
    connect(BSfoglia, &QPushButton::clicked, this, &Tfinp::BSfogliaClick);
    connect(BOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

namespace {

// BSfogliaClick writes this prefix and AskAddress tests for it, so both must use the same
// spelling. The test is case-sensitive.
const QString FileScheme = QStringLiteral("file://");

} // namespace

std::optional<std::string> Tfinp::AskAddress() {
    // The last address is still in the box: selected, it is replaced by the first key typed.
    Edit1->selectAll();
    Edit1->setFocus();
    if (exec() != QDialog::Accepted) return std::nullopt;
    // A file's name is given as the file system stores it; an address is Windows-1252.
    const QString text = Edit1->text();
    if (text.startsWith(FileScheme))
        return "file://" + PathFromQString(text.mid(FileScheme.size()));
    return FromQString(text);
}

void Tfinp::BSfogliaClick() {
    if (!fPrinc) return;
    FileDialogRequest request;
    request.title = "Vedi file HTML";
    request.filter = "Hypertext Markup Language (*.htm,*.html)|*.htm;*.html|Formato qualsiasi "
                     "(*.*)|*.*";
    request.initialDir = DialogInitialDir;
    // Cancelling the file dialog leaves this one open, its address as it was.
    const std::optional<std::string> chosen = fPrinc->RunFileDialog(request);
    if (!chosen) return;
    Edit1->setText(FileScheme + PathToQString(*chosen));
    accept();
}

} // namespace tavo
