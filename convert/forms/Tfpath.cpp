// The folder chooser.
#include "convert/forms/Tfpath.h"

#include "platform/DirectoryList.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavo {

namespace {

constexpr int ClientWidth = 392;
constexpr int ShortClientHeight = 252;

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, const QRect& at) {
    auto* label = new QLabel(ToQString(text), parent);
    label->setObjectName(name);
    label->setGeometry(at);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

Tfpath::Tfpath(QWidget* parent) : QDialog(parent) {
    setObjectName("fpath");
    setWindowTitle(ToQString("Scegli il path"));
    Label2 = MakeLabel(this, "Label2", "Cartella:", QRect(8, 8, 280, 18));
    Etitolo = new QLineEdit(this);
    Etitolo->setObjectName("Etitolo");
    Etitolo->setMaxLength(254);
    Etitolo->setGeometry(8, 26, ClientWidth - 16, 24);
    DirectoryListBox1 = new DirectoryListBox(this);
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    DirectoryListBox1->setGeometry(8, 58, 268, ShortClientHeight - 66);
    connect(DirectoryListBox1, &DirectoryListBox::DirectoryChanged, this,
            &Tfpath::DirectoryListBox1Change);
    Bok = new QPushButton(ToQString("&Ok"), this);
    Bok->setObjectName("Bok");
    Bok->setDefault(true);
    Bok->setGeometry(ClientWidth - 108, 58, 100, 30);
    connect(Bok, &QPushButton::clicked, this, &Tfpath::BokClick);
    Button2 = new QPushButton(ToQString("&Annulla"), this);
    Button2->setObjectName("Button2");
    Button2->setGeometry(ClientWidth - 108, 96, 100, 30);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    Label4 = MakeLabel(this, "Label4",
                       "ATTENZIONE: questa funzione \xE8 presente solo per accontentare i fanatici "
                       "dell'HTML, ma non \xE8 normalmente necessario farne uso.",
                       QRect(8, ShortClientHeight + 4, ClientWidth - 16, 48));
    Label5 = MakeLabel(this, "Label5",
                       "Per la vostra comodit\xE0 nelle future rielaborazioni vi consigliamo di "
                       "usare il formato KVX (File|Salva), chiedendo se necessario che venga "
                       "installato TAVOserver sul vostro sistema.",
                       QRect(8, ShortClientHeight + 56, ClientWidth - 16, 64));
    Label6 = MakeLabel(this, "Label6", "", QRect(8, ShortClientHeight + 124, 8, 8));
    Label6->hide();
    resize(ClientWidth, ShortClientHeight);
}

int Tfpath::TallClientHeight() const { return Label6->geometry().bottom() + 1; }

void Tfpath::SetFolder(const std::string& folder) {
    DirectoryListBox1->SetDirectory(PathToQString(folder));
}

void Tfpath::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void Tfpath::FormShow() { DirectoryListBox1Change(); }

void Tfpath::DirectoryListBox1Change() { Etitolo->setText(DirectoryListBox1->Directory()); }

void Tfpath::BokClick() {
    const QString folder = Etitolo->text();
    // A folder that exists already, or a name that cannot be one, is no matter here:
    // the export that follows tells its own errors.
    if (!folder.isEmpty()) QDir().mkpath(folder);
    ChosenFolder = PathFromQString(folder);
    if (ChosenFolder.empty() || ChosenFolder.back() != '/') ChosenFolder += '/';
    done(QDialog::Accepted);
}

} // namespace tavo
