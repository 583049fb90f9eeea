// The multimedia dialog.
#include "app/TfMultiM.h"

#include "app/DialogControls.h"
#include "app/ObjectCreation.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/view/TKVPreview.h"
#include "platform/ContextHelp.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

namespace tavo {

using namespace form;

namespace {
constexpr int HelpPage = 64;

// The class is worked out from the name the file has in the object list; the result feeds
// MediaType, which in turn decides the picture panel.
int ClassOfFile(int32_t file) { return MediaTypeOf(ObjectListName(genLink, file)); }
} // namespace

// Builds the controls but leaves both lists empty; they are filled when the dialog is shown. The
// caller sets MultimediaIndex before that, -1 for a new clip, and after an accepted dialog reads
// MultimediaIndex, MultimediaRef and MediaType.
TfMultiM::TfMultiM(const EditorApplication& editors, QWidget* parent) : QDialog(parent) {
    setObjectName("fMultiM");
    setWindowTitle(ToQString(MultimediaCaption));
    setFixedSize(610, 480);

    NewLabel(this, "File multimediale:", {8, 8, 280, 20});
    LFile = new QListWidget(this);
    LFile->setObjectName("LFile");
    LFile->setGeometry(8, 28, 286, 200);
    BNuovoFil = NewButton(this, "BNuovoFil", "Nuovo file...", {8, 234, 140, 28});
    RTipoAz = new RadioGroup(this, "RTipoAz",
                             "Tipo di azione:", {"Visualizza pulsanti", "Azione ciclica"},
                             {8, 272, 286, 76});
    RTipoAz->SetItemIndex(0);
    NewLabel(this, "Numero cicli:", {8, 362, 100, 22});
    Eloop = NewSpin(this, "Eloop", -1, 32767, 0, {110, 360, 80, 24});
    CInfiniti = NewCheckBox(this, "CInfiniti", "Infiniti", {200, 362});

    PImage = new QWidget(this);
    PImage->setObjectName("PImage");
    PImage->setGeometry(304, 8, 298, 414);
    NewLabel(PImage, "Eventuale immagine alternativa:", {0, 0, 298, 20});
    LImmSfondo = new QListWidget(PImage);
    LImmSfondo->setObjectName("LImmSfondo");
    LImmSfondo->setGeometry(0, 20, 298, 120);
    BImportImmagine = NewButton(PImage, "BImportImmagine", "Nuova immagine...", {0, 146, 150, 28});
    KVPreview1 = new TKVPreview(editors, PImage);
    KVPreview1->setGeometry(0, 180, 298, 190);
    // The preview is handed the picture list because FillLists never adds rows to it directly: it
    // asks the preview to do the filling.
    KVPreview1->SetListaOggetti(LImmSfondo);
    NewLabel(PImage, "Larghezza:", {0, 382, 80, 22});
    exx = NewSpin(PImage, "exx", 20, 10000, 20, {80, 380, 70, 24});
    NewLabel(PImage, "Lunghezza:", {160, 382, 70, 22});
    eyy = NewSpin(PImage, "eyy", 20, 10000, 20, {228, 380, 70, 24});
    // This label covers exactly the rectangle of PImage. Since it is lowered beneath its siblings,
    // it appears only while ShowPicturePanel has the panel hidden.
    LMotivo = NewLabel(this, "Motivo musicale", {304, 8, 298, 414}, "LMotivo");
    LMotivo->setAlignment(Qt::AlignCenter);
    LMotivo->lower();

    Bok = NewButton(this, "Bok", "&Ok", {346, 440, 80, 30});
    Bok->setDefault(true);
    BAnnulla = NewButton(this, "BAnnulla", "&Annulla", {434, 440, 80, 30});
    BDomanda = NewButton(this, "BDomanda", "&?", {522, 440, 80, 30});

    // itemClicked comes from the mouse, not from setCurrentRow, so code that selects a row itself
    // must call ShowPicturePanel afterwards.
    connect(LFile, &QListWidget::itemClicked, this, &TfMultiM::LFileClick);
    connect(LImmSfondo, &QListWidget::itemClicked, this, &TfMultiM::LImmSfondoClick);
    connect(BNuovoFil, &QPushButton::clicked, this, &TfMultiM::BNuovoFilClick);
    connect(BImportImmagine, &QPushButton::clicked, this, &TfMultiM::BImportImmagineClick);
    connect(Bok, &QPushButton::clicked, this, &TfMultiM::BokClick);
    connect(BAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(BDomanda, &QPushButton::clicked, this, &TfMultiM::BDomandaClick);
}

void TfMultiM::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Loading again then would overwrite what the user has entered.
    if (!event->spontaneous()) FormShow();
}

void TfMultiM::FillLists() {
    // The row has to be read before clear(), which drops the selection.
    const int file = SelectedRow(LFile);
    KVPreview1->SetOggetto(immagine);
    KVPreview1->FillObjectList(immagine);
    LFile->clear();
    // Rows are added in object order without gaps, so a row number in LFile is also the index of
    // the file in the store. ClassOfFile and BokClick rely on this.
    for (int32_t f = 0; f < ObjectStore.Count(genLink); ++f)
        LFile->addItem(ToQString(ObjectListName(genLink, f)));
    // A row of -1 passes this test and simply leaves nothing selected. A former row 3 is not
    // restored when only rows 0 to 2 remain.
    if (file < LFile->count()) LFile->setCurrentRow(file);
}

void TfMultiM::ShowPicturePanel() {
    if (SelectedRow(LImmSfondo) >= 0) KVPreview1->GoToObject(SelectedRow(LImmSfondo));
    // An empty answer means no decision for this media class, and the panel stays as it was.
    if (const std::optional<bool> shown = PicturePanelShown(MediaType)) PImage->setVisible(*shown);
}

void TfMultiM::FormShow() {
    // Cleared at each show, so a cancelled dialog never reports the clip of an earlier OK.
    MultimediaRef = -1;
    FillLists();
    // For a new clip, or an index with no stored object, the controls and MediaType keep their
    // present values.
    if (MultimediaIndex >= 0 && ObjectStore.Has(multiMedia, MultimediaIndex)) {
        const MultimediaForm f = LoadMultimedia(ObjectStore.Multimedia(MultimediaIndex));
        MediaType = static_cast<int16_t>(f.mediaType);
        RTipoAz->SetItemIndex(f.actionType);
        SetSpinValue(Eloop, f.loops);
        CInfiniti->setChecked(f.endless);
        // The stored indexes are checked against the lists just filled, so a picture of -1 or one
        // past the end selects nothing new.
        if (f.picture >= 0 && f.picture < LImmSfondo->count()) LImmSfondo->setCurrentRow(f.picture);
        if (f.file >= 0 && f.file < LFile->count()) LFile->setCurrentRow(f.file);
        SetSpinValue(exx, f.width);
        SetSpinValue(eyy, f.height);
    }
    // Must come last, since it depends on both MediaType and the selected picture.
    ShowPicturePanel();
}

void TfMultiM::BokClick() {
    MultimediaForm f;
    f.file = SelectedRow(LFile);
    f.picture = SelectedRow(LImmSfondo);
    // A group with no choice gives a negative index, which is stored as the first action, 0.
    f.actionType = std::max(RTipoAz->ItemIndex(), 0);
    f.loops = ReadSpin(Eloop);
    f.endless = CInfiniti->isChecked();
    f.width = ReadSpin(exx);
    f.height = ReadSpin(eyy);
    // The commit works on a copy, so MultimediaIndex changes only once a clip has really been
    // made.
    int32_t index = MultimediaIndex;
    std::optional<ObjectRef> ref;
    try {
        ref = CommitMultimedia(index, f);
    } catch (const ECreazioneTab&) {
        ShowInfo(OutOfMemoryMessage);
        return;
    }
    // Without a media file there is no clip: the dialog stays open.
    if (!ref) return;
    // The class is taken again from the committed file, so it agrees with the clip whatever way
    // the row was selected.
    MediaType = static_cast<int16_t>(ClassOfFile(f.file));
    MultimediaIndex = index;
    MultimediaRef = static_cast<int32_t>(*ref);
    accept();
}

void TfMultiM::LFileClick() {
    if (SelectedRow(LFile) >= 0) MediaType = static_cast<int16_t>(ClassOfFile(SelectedRow(LFile)));
    ShowPicturePanel();
}

void TfMultiM::LImmSfondoClick() { ShowPicturePanel(); }

void TfMultiM::BNuovoFilClick() {
    std::string name = "File incorporato " + std::to_string(ObjectStore.Count(genLink));
    const int32_t made = CreateObject(name, genLink);
    // A negative index means no object was made; lists and selection stay untouched.
    if (made < 0) return;
    // The new row exists only after this refill. FillLists puts the former selection back, and the
    // setCurrentRow below then replaces it with the new file.
    FillLists();
    MediaType = static_cast<int16_t>(ClassOfFile(made));
    LFile->setCurrentRow(made);
    ShowPicturePanel();
}

// Works like BNuovoFilClick but for pictures: MediaType depends on the file alone, so it is not
// recalculated. With 3 pictures stored, the proposed name ends in 3, the index that follows the
// last one.
void TfMultiM::BImportImmagineClick() {
    std::string name = "Immagine " + std::to_string(ObjectStore.Count(immagine));
    const int32_t made = CreateObject(name, immagine);
    if (made < 0) return;
    FillLists();
    LImmSfondo->setCurrentRow(made);
    ShowPicturePanel();
}

void TfMultiM::BDomandaClick() { ShowContextHelp(HelpPage); }

} // namespace tavo
