// The disk prompt.
#include "installer/forms/TfDisk.h"

#include "document/Messages.h"
#include "platform/DirectoryList.h"
#include "platform/Text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tavo {

TfDisk* fDisk = nullptr;

namespace {
constexpr int Height = 196;
}

TfDisk::TfDisk(QWidget* parent) : QDialog(parent) {
    setObjectName("fDisk");
    setWindowTitle(ToQString("Inserisci il prossimo disco"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    Label1 = new QLabel(ToQString("Inserisci il disco n^1 o il path corrispondente:"), this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(12, 10, NarrowWidth - 24, 88);

    Edit1 = new QLineEdit(ToQString("A;\\"), this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(12, 104, NarrowWidth - 24, 24);

    Button1 = new QPushButton(ToQString("&Ok"), this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    Button1->setGeometry(12, 150, 92, 30);
    Button2 = new QPushButton(ToQString("&Sfoglia..."), this);
    Button2->setObjectName("Button2");
    Button2->setGeometry(119, 150, 92, 30);
    Button3 = new QPushButton(ToQString("&Esci"), this);
    Button3->setObjectName("Button3");
    Button3->setGeometry(226, 150, 92, 30);

    DriveComboBox1 = new DriveComboBox(this);
    DriveComboBox1->setObjectName("DriveComboBox1");
    DriveComboBox1->setGeometry(NarrowWidth, 10, WideWidth - NarrowWidth - 12, 26);
    DirectoryListBox1 = new DirectoryListBox(this);
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    DirectoryListBox1->setGeometry(NarrowWidth, 42, WideWidth - NarrowWidth - 12, Height - 54);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &TfDisk::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TfDisk::Button3Click);
    connect(DirectoryListBox1, &DirectoryListBox::DirectoryChanged, this,
            [this](const QString& folder) {
                Edit1->setText(folder);
                DriveComboBox1->ShowDriveOf(folder);
            });
    connect(DriveComboBox1, &DriveComboBox::DriveChanged, this, [this](const QString& root) {
        if (DirectoryListBox1->SetDirectory(root)) Edit1->setText(DirectoryListBox1->Directory());
    });

    if (!fDisk) fDisk = this;
}

TfDisk::~TfDisk() {
    if (fDisk == this) fDisk = nullptr;
}

void TfDisk::showEvent(QShowEvent* event) {
    // Narrow: the window ends just left of the folder chooser.
    DriveComboBox1->hide();
    DirectoryListBox1->hide();
    setFixedSize(NarrowWidth, Height);
    QDialog::showEvent(event);
}

void TfDisk::Button2Click() {
    DirectoryListBox1->SetDirectory(Edit1->text());
    DriveComboBox1->ShowDriveOf(DirectoryListBox1->Directory());
    setFixedSize(WideWidth, Height);
    DriveComboBox1->show();
    DirectoryListBox1->show();
}

void TfDisk::Button3Click() {
    int answer =
        AskYesNo ? AskYesNo("In questo modo uscirai dall'installazione.\r\nSei sicuro?") : IDYES;
    if (answer != IDYES) return; // back to the prompt
    exitConfirmed_ = true;
    done(QDialog::Rejected);
}

std::optional<std::string> TfDisk::Ask(std::string_view path, std::string_view message) {
    QString text = ToQString(message);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    Label1->setText(text);
    Edit1->setText(ToQString(path));
    exitConfirmed_ = false;
    exec();
    if (exitConfirmed_) return std::nullopt;
    return FromQString(Edit1->text());
}

} // namespace tavo
