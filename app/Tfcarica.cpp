// The picture and clickable-map dialog.
#include "app/Tfcarica.h"

#include "app/DialogControls.h"
#include "app/FormControls.h"
#include "app/ObjectCreation.h"
#include "app/TFNewLink.h"
#include "app/logic/PictureChoice.h"
#include "convert/GifRewrite.h"
#include "document/CommonServices.h"
#include "document/ImageCache.h"
#include "document/KvxFile.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"
#include "document/view/TZona.h"
#include "net/forms/FormWidgets.h"
#include "net/forms/TfPrendi.h"
#include "platform/ContextHelp.h"
#include "platform/PictureFile.h"
#include "platform/Text.h"
#include "platform/TransparentDraw.h"
#include "platform/core/GifTransparency.h"
#include "platform/core/Paths.h"
#include "platform/core/TextCase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTreeView>

#include <filesystem>
#include <system_error>

namespace tavo {

namespace {

// Lets the user choose a picture file, see it, make a GIF transparent and, for a clickable map,
// place zones linked to pages. SetupImageDialog must come before the dialog is shown: it copies
// the caller's record into WorkImage, and FormShow fills the controls from there. The lists, the
// transparency box and the zones then change WorkImage, and BCaricaClick alone writes it back to
// the caller, so Cancel leaves the record as it was. DialogReady is false while code sets the
// controls. A transparent copy of the picture belongs to the dialog until OK hands it to the
// record.
const ExtensionTable GifOnly = {".GIF"};

// The position in the table below is also the row in FilterComboBox1 and the number FilterFor
// returns, so the three must keep the same order.
struct Filter {
    const char* caption;
    const char* mask;
};
// The masks as the file list applies them: "*.*" is every file, as it was.
const Filter Filters[] = {
    {"File GIF (*.gif)", "*.gif"}, {"File JPG (*.jpg)", "*.jpg"}, {"Tutti i file (*.*)", "*"}};

bool IsFile(const std::string& path) {
    // With an error code the lookup reports failure instead of throwing, and a path that cannot be
    // examined counts as no file.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// An existing file's path in the form the file list gives it; any other path as it is.
std::string Normalised(const std::string& path) {
    // LoadSelectedFile compares paths as plain text, so both sides need the same spelling for one
    // file; otherwise the record's own picture would be loaded again as a new choice.
    if (!IsFile(path)) return path;
    return PathFromQString(QFileInfo(PathToQString(path)).absoluteFilePath());
}

// The filter that shows `path`: its extension's, else every file.
int FilterFor(const std::string& path) {
    // Upper case makes "foto.gif" and "FOTO.GIF" alike. A ".jpeg" file gets the filter for every
    // file, since the mask "*.jpg" would hide it.
    const std::string ext = UpperCp1252(ExtensionPart(path));
    return ext == ".GIF" ? 0 : ext == ".JPG" ? 1 : 2;
}

// Puts red in the lowest byte and blue in the third, the reverse of QRgb. Red 255, green 128, blue
// 0 gives 255 + 128 * 256 = 33023.
ColorRef ColorRefOf(QRgb rgb) {
    return static_cast<ColorRef>(qRed(rgb) | qGreen(rgb) << 8 | qBlue(rgb) << 16);
}

constexpr QRgb Silver = 0xFFC0C0C0;

// The offscreen platform (tests) has no stacking and complains of each raise.
void ComeToFront(QWidget& window) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    window.raise();
    window.activateWindow();
}

} // namespace

// The preview: the picture as it is or stretched, through the dialog's paint handler.
class CaricaPaintBox : public QWidget {
public:
    CaricaPaintBox(Tfcarica& form, QWidget* parent) : QWidget(parent), form_(form) {
        setObjectName("PaintBox1");
    }

protected:
    // The drawing is left to the dialog because the picture, the stretch state and the
    // transparency box are kept there.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        form_.PaintBox1Paint(painter);
    }

private:
    Tfcarica& form_;
};

Tfcarica::Tfcarica(QWidget* parent) : QDialog(parent) {
    setObjectName("fcarica");
    setWindowTitle(ToQString("Caricamento immagini"));
    resize(780, 540);
    setMinimumSize(640, 480);
    // A zone list of no zones, every slot free, as the form is created.
    for (TMapZone& z : WorkImage.Zones) z.TargetPage = -1;

    FilterComboBox1 = new QComboBox(this);
    FilterComboBox1->setObjectName("FilterComboBox1");
    for (const Filter& f : Filters) FilterComboBox1->addItem(ToQString(f.caption));
    NewLabel(this, "Cartelle:", {8, 8, 240, 18});
    folderModel_ = new QFileSystemModel(this);
    folderModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folderModel_->setRootPath(QDir::rootPath());
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    DirectoryListBox1->setModel(folderModel_);
    DirectoryListBox1->setHeaderHidden(true);
    // Column 0 holds the name; size, type and date are hidden.
    for (int c = 1; c < folderModel_->columnCount(); ++c) DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->setGeometry(8, 28, 240, 190);
    LabelDir = NewLabel(this, "", {8, 222, 240, 18}, "LabelDir");
    // Keeps a folder name that looks like markup from being shown as formatted text.
    LabelDir->setTextFormat(Qt::PlainText);
    NewLabel(this, "File:", {8, 244, 240, 18});
    fileModel_ = new QFileSystemModel(this);
    fileModel_->setFilter(QDir::Files);
    // Files that do not fit the mask are hidden rather than shown greyed out.
    fileModel_->setNameFilterDisables(false);
    FileListBox1 = new QListView(this);
    FileListBox1->setObjectName("FileListBox1");
    FileListBox1->setModel(fileModel_);
    FileListBox1->setGeometry(8, 264, 240, 200);
    FilterComboBox1->setGeometry(8, 470, 240, 26);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    // ApplyStretch sets the size of PaintBox1 itself, so the scroll area must not do it.
    ScrollBox1->setWidgetResizable(false);
    PaintBox1 = new CaricaPaintBox(*this, ScrollBox1);
    ScrollBox1->setWidget(PaintBox1);

    // The places given to the controls from here to the buttons do not last: resizeEvent sets
    // them, finding the labels by their object names.
    NewLabel(this, "Nome:", {256, 0, 60, 20}, "LabelAlias");
    EAlias = NewLineEdit(this, "EAlias", 75, {256, 0, 240, 24});
    NewLabel(this, "Larghezza:", {0, 0, 70, 20}, "LabelDimX");
    EdimX = NewLabel(this, "", {0, 0, 44, 20}, "EdimX");
    NewLabel(this, "Altezza:", {0, 0, 56, 20}, "LabelDimY");
    EdimY = NewLabel(this, "", {0, 0, 44, 20}, "EdimY");
    CBtrasp = NewCheckBox(this, "CBtrasp", "Trasparente", {0, 0});
    BOpzioniTrasp = NewButton(this, "BOpzioniTrasp", "?", {0, 0, 28, 26});
    BStretch = NewButton(this, "BStretch", "Adatta alla finestra", {0, 0, 150, 26});
    BRete = NewButton(this, "BRete", "Rete...", {0, 0, 100, 26});
    BCarica = NewButton(this, "BCarica", "OK", {0, 0, 100, 26});
    BAnnulla = NewButton(this, "BAnnulla", "Annulla", {0, 0, 100, 26});
    BCarica->setDefault(true);

    PanImm = new QWidget(this);
    PanImm->setObjectName("PanImm");
    RAllinea = NewGroupBox(PanImm, "Allineamento", {0, 0, 290, 50});
    RAllinea->setObjectName("RAllinea");
    // The order carries meaning: the position plus 3 is the record's VAlign, so Alto is 3, Middle
    // 4 and Basso 5.
    AllineaItems = {NewRadio(RAllinea, "AllineaAlto", "Alto", {10, 22, 80, 22}),
                    NewRadio(RAllinea, "AllineaMiddle", "Middle ", {100, 22, 90, 22}),
                    NewRadio(RAllinea, "AllineaBasso", "Basso", {200, 22, 80, 22})};

    PanMappa = new QWidget(this);
    PanMappa->setObjectName("PanMappa");
    BInsZona = NewButton(PanMappa, "BInsZona", "Nuova zona", {0, 0, 110, 26});
    BCancSel = NewButton(PanMappa, "BCancSel", "Cancella zona", {118, 0, 110, 26});
    BCancTutto = NewButton(PanMappa, "BCancTutto", "Cancella tutte", {236, 0, 110, 26});
    NewLabel(PanMappa, "Pagina della zona:", {0, 32, 130, 22});
    CBPage = new QComboBox(PanMappa);
    CBPage->setObjectName("CBPage");
    CBPage->setGeometry(136, 30, 210, 26);

    connect(FilterComboBox1, &QComboBox::currentIndexChanged, this, &Tfcarica::FilterChange);
    // The folder list moves with the mouse and with the keys alike.
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& i) {
                // An invalid index comes when the tree loses its current entry, and it has no path
                // to go to.
                if (i.isValid()) SetFolder(folderModel_->filePath(i));
            });
    // The folders are read in the background: the tree opens down to the shown folder as
    // each folder on its way comes in, until the user scrolls the tree himself.
    connect(folderModel_, &QFileSystemModel::directoryLoaded, this, [this](const QString& dir) {
        // The added slash makes the test go by whole folder names: "C:/a" is on the way to
        // "C:/a/b" but not to "C:/ab". A root such as "C:/" already ends in one.
        if (followLoads_ &&
            (folder_ == dir || folder_.startsWith(dir.endsWith('/') ? dir : dir + '/')))
            ShowFolderInTree();
    });
    // This signal comes from the user's own scrolling, not from the scrollTo in ShowFolderInTree,
    // so following the loads does not switch itself off.
    connect(DirectoryListBox1->verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this] { followLoads_ = false; });
    // Must come after setModel, which gives the list a new selection model; a connection to the
    // earlier one would stay silent.
    connect(FileListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { LoadSelectedFile(); });
    connect(FileListBox1, &QListView::doubleClicked, this, &Tfcarica::BCaricaClick);
    // The clicked signal comes from the user and not from setChecked, so the box can be set from
    // code without rewriting the GIF.
    connect(CBtrasp, &QCheckBox::clicked, this, &Tfcarica::CBtraspClick);
    connect(BOpzioniTrasp, &QPushButton::clicked, this, &Tfcarica::BOpzioniTraspClick);
    connect(BStretch, &QPushButton::clicked, this, &Tfcarica::BStretchClick);
    connect(BRete, &QPushButton::clicked, this, &Tfcarica::BReteClick);
    connect(BCarica, &QPushButton::clicked, this, &Tfcarica::BCaricaClick);
    connect(BAnnulla, &QPushButton::clicked, this, &Tfcarica::BAnnullaClick);
    connect(BInsZona, &QPushButton::clicked, this, &Tfcarica::BInsZonaClick);
    connect(BCancSel, &QPushButton::clicked, this, &Tfcarica::BCancZonaClick);
    connect(BCancTutto, &QPushButton::clicked, this, &Tfcarica::BCancTuttoClick);
    // The activated signal is sent for the user's choice only, so showing a zone's page in
    // ZoneSelected does not write back to the zone.
    connect(CBPage, &QComboBox::activated, this, &Tfcarica::CBPageChange);
    // The combo box took its first row before its signal was connected, so the first mask is
    // applied by hand.
    FilterChange(0);
}

// After OK the copy belongs to the record and must stay on disk; in the other cases it is deleted
// with the dialog.
Tfcarica::~Tfcarica() {
    FreeZones();
    if (!kept_) DropWorkCopy();
}

// The preview fills what the file lists leave; the fields and panels sit below it, the
// dialog's buttons in a column at the right.
void Tfcarica::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int left = 256, right = width() - 8, bottom = height() - 8;
    // With a height of 540, bottom is 532 and the preview is 392 high, so it ends at 400 and the
    // fields begin at 408.
    ScrollBox1->setGeometry(left, 8, right - left, bottom - 8 - 132);
    const int y = bottom - 124;
    findChild<QLabel*>("LabelAlias")->move(left, y + 3);
    EAlias->setGeometry(left + 50, y, 220, 24);
    findChild<QLabel*>("LabelDimX")->move(left + 284, y + 3);
    EdimX->move(left + 354, y + 3);
    findChild<QLabel*>("LabelDimY")->move(left + 400, y + 3);
    EdimY->move(left + 456, y + 3);
    CBtrasp->move(left, y + 34);
    BOpzioniTrasp->move(left + 120, y + 30);
    BStretch->move(left + 160, y + 30);
    // Both panels get the same place because FormShow shows one and hides the other.
    PanImm->setGeometry(left, y + 62, 300, 54);
    PanMappa->setGeometry(left, y + 62, 350, 58);
    BRete->move(right - 100, y + 30);
    BCarica->move(right - 100, bottom - 58);
    BAnnulla->move(right - 100, bottom - 26);
    // Before FormShow has finished, the picture and the zones may still be those of an earlier
    // showing; FormShow calls ApplyStretch itself at its end.
    if (DialogReady) ApplyStretch();
}

// The record is kept by address for BCaricaClick and must outlive the dialog's use. For mappaClic
// it must really be a TImageMapRecord, because the cast does not check. For another kind just the
// picture part of WorkImage is overwritten and its zones stay as they were.
void Tfcarica::SetupImageDialog(uint8_t kind, int32_t index, TImageRecord& record) {
    DialogKind = kind;
    DialogIndex = index;
    CallerRecord = &record;
    if (kind == mappaClic) WorkImage = static_cast<TImageMapRecord&>(record);
    else static_cast<TImageRecord&>(WorkImage) = record;
}

void Tfcarica::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance on return from minimised;
    // loading again then would discard the user's changes.
    if (!event->spontaneous()) FormShow();
}

// Fills the dialog from WorkImage. The old zones go first and the new ones are made from the used
// slots, before the picture is loaded; the ApplyStretch at the end gives them their right places
// once the picture's size is known.
void Tfcarica::FormShow() {
    DialogReady = false;
    BCarica->setEnabled(true);
    FreeZones();
    StretchView = false;
    ScrollBox1->horizontalScrollBar()->setValue(0);
    ScrollBox1->verticalScrollBar()->setValue(0);
    if (DialogKind == mappaClic) {
        for (int slot = 0; slot < TImageMapRecord::ZoneCount; ++slot) {
            const TMapZone& z = WorkImage.Zones[size_t(slot)];
            if (z.TargetPage >= 0) MakeZone(slot, z.TargetPage);
        }
    }
    TransparentColour = -1;
    // Replaces path and name once; clearing the flag keeps the next showing from taking the
    // clipboard picture again.
    if (ClipboardPicturePending) {
        WorkImage.SetSourcePath(ClipboardPicturePath);
        WorkImage.Alias.assign("Img da clipboard");
        ClipboardPicturePending = 0;
    }
    form::SetEditText(EAlias, WorkImage.Alias.str());
    CBtrasp->setChecked(WorkImage.Transparent != NoTransparentColor);
    if (!CBtrasp->isChecked()) TransparentColour = NoTransparentColor;

    // The picture the object has is shown, whichever file the lists come to.
    chosenPath_ = Normalised(WorkImage.SourcePath());
    // A missing or unreadable picture empties the preview and both sizes, so nothing from an
    // earlier showing remains.
    if (!IsFile(chosenPath_) || !LoadBitmap(chosenPath_)) {
        Bitmap = QImage();
        EdimX->clear();
        EdimY->clear();
    }
    // When no file can be selected, the folder is the clip art folder if it was asked for and
    // exists, else the one already shown, else the work folder, else the user's home.
    if (!SelectFile(chosenPath_)) {
        const std::string clipart = JoinPath(ProgramSettings.LavoroPath, "clipart");
        const std::string work = ProgramSettings.LavoroPath;
        if (ClipArtPending) {
            ClipArtPending = 0;
            if (QDir(PathToQString(clipart)).exists()) SetFolder(PathToQString(clipart));
        }
        if (folder_.isEmpty()) {
            SetFolder(!work.empty() && QDir(PathToQString(work)).exists() ? PathToQString(work)
                                                                          : QDir::homePath());
        }
    }
    // If the record's own picture is the selected one, its path equals chosenPath_, so nothing is
    // loaded again and Transparent keeps the record's value.
    LoadSelectedFile();
    // VAlign 3, 4 and 5 become 0, 1 and 2. Another value, such as 0, which gives -3, selects the
    // middle button.
    const int align = WorkImage.VAlign - 3;
    AllineaItems[size_t(align < 0 || align > 2 ? 1 : align)]->setChecked(true);
    if (DialogKind == immagine) {
        PanImm->show();
        PanMappa->hide();
        setWindowTitle(ToQString("Caricamento immagini"));
    } else {
        // One row is added for each page in store order, so a zone's target page serves directly
        // as the row number.
        CBPage->clear();
        for (int32_t p = 0; p < ObjectStore.Count(testoHtml); ++p)
            CBPage->addItem(ToQString(ObjectStore.Page(p).Title.str()));
        PanImm->hide();
        PanMappa->show();
        setWindowTitle(ToQString("Caricamento immagini e definizione zone cliccabili"));
    }
    DialogReady = true;
    ApplyStretch();
}

void Tfcarica::FilterChange(int index) {
    // A combo box reports -1 when it has no current row, which must not index the table.
    if (index < 0 || index >= int(std::size(Filters))) return;
    fileModel_->setNameFilters({QString::fromLatin1(Filters[index].mask)});
}

void Tfcarica::SetFolder(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    // Ends a circle: ShowFolderInTree changes the tree's current entry, whose signal calls this
    // method again with the same folder. For that, folder_ has to be set before the tree is moved.
    if (clean == folder_) return;
    folder_ = clean;
    // A new folder is followed again even if the user had scrolled the tree for the last one.
    followLoads_ = true;
    LabelDir->setText(folder_);
    ShowFolderInTree();
    // setRootPath starts reading the folder and returns its index, which the list needs as its
    // root.
    FileListBox1->setRootIndex(fileModel_->setRootPath(folder_));
}

void Tfcarica::ShowFolderInTree() {
    const QModelIndex inTree = folderModel_->index(folder_);
    // A folder the model cannot give yet is left for now; the directoryLoaded handler tries again
    // as the folders come in.
    if (!inTree.isValid()) return;
    if (DirectoryListBox1->currentIndex() != inTree) DirectoryListBox1->setCurrentIndex(inTree);
    DirectoryListBox1->scrollTo(inTree);
}

// The order matters: the filter first, since a hidden file has no entry in the model, then the
// folder, then the entry. Making the entry current calls LoadSelectedFile, which does nothing new
// because FormShow has already set chosenPath_ to this file.
bool Tfcarica::SelectFile(const std::string& path) {
    if (!IsFile(path)) return false;
    const QString file = PathToQString(path);
    const int filter = FilterFor(path);
    if (FilterComboBox1->currentIndex() != filter) FilterComboBox1->setCurrentIndex(filter);
    SetFolder(QFileInfo(file).absolutePath());
    const QModelIndex entry = fileModel_->index(QFileInfo(file).absoluteFilePath());
    if (!entry.isValid()) return false;
    FileListBox1->setCurrentIndex(entry);
    FileListBox1->scrollTo(entry);
    return true;
}

bool Tfcarica::LoadBitmap(const std::string& path) {
    // Read into a local image first, so a file that cannot be read leaves the present picture and
    // its sizes in place.
    QImage image = ReadPictureFile(path);
    if (image.isNull()) return false;
    Bitmap = std::move(image);
    EdimX->setText(QString::number(Bitmap.width()));
    EdimY->setText(QString::number(Bitmap.height()));
    return true;
}

void Tfcarica::LoadSelectedFile() {
    const QModelIndex entry = FileListBox1->currentIndex();
    if (entry.isValid()) {
        const std::string path = PathFromQString(fileModel_->filePath(entry));
        // The file already chosen is passed over, which keeps its transparent copy and its
        // Transparent value from being reset.
        if (path != chosenPath_ && path.find('*') == std::string::npos) {
            if (!LoadBitmap(path)) {
                ShowInfo("File danneggiato o inesistente.");
            } else {
                // The former value is put back rather than true, because FormShow also calls this
                // while DialogReady is still false.
                const bool ready = DialogReady;
                DialogReady = false;
                // The copy was made from the former picture. If its name stayed in workCopy_,
                // CBtraspClick would use that name again for the new one.
                DropWorkCopy();
                chosenPath_ = path;
                WorkImage.SetSourcePath(path);
                WorkImage.Transparent = IsGifTransparent(path);
                CBtrasp->setChecked(WorkImage.Transparent != NoTransparentColor);
                DialogReady = ready;
            }
        }
    }
    ApplyStretch();
}

// Gathers picture size, stretch state and box size for both ZoneInView and StoreZoneFromView, so a
// zone is converted by the same measures in both directions.
ZoneView Tfcarica::CurrentZoneView() const {
    return {Bitmap.width(), Bitmap.height(), StretchView, PaintBox1->width(), PaintBox1->height()};
}

void Tfcarica::ApplyStretch() {
    QWidget* viewport = ScrollBox1->viewport();
    if (StretchView) {
        ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The scroll bars are switched off first because they take room from the viewport whose
        // size is used here.
        PaintBox1->resize(viewport->size());
    } else {
        ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // As large as the picture, and never smaller than the view, which it fills silver.
        PaintBox1->resize(std::max(Bitmap.width(), viewport->width()),
                          std::max(Bitmap.height(), viewport->height()));
    }
    PaintBox1->update();
    // Taken after the box has its new size, which is part of the scale. The zones are then placed
    // from their stored rectangles, so switching the stretch back and forth adds no rounding
    // errors.
    const ZoneView view = CurrentZoneView();
    for (TZona* zone : Zones) {
        const Rect r = ZoneInView(WorkImage.Zones[size_t(zone->ZoneSlot)], view);
        SetZoneBounds(*zone, r.left, r.top, r.width(), r.height());
        RefreshZone(*zone);
    }
}

void Tfcarica::BStretchClick() {
    StretchView = !StretchView;
    ApplyStretch();
}

void Tfcarica::PaintBox1Paint(QPainter& painter) {
    const bool transparent = CBtrasp->isChecked();
    // Silver is needed where the picture leaves gaps: through transparent pixels, or around a
    // picture smaller than the box. A stretched opaque picture covers the whole box.
    if (transparent || !StretchView) painter.fillRect(PaintBox1->rect(), QColor::fromRgb(Silver));
    if (Bitmap.isNull()) return;
    if (StretchView) {
        if (transparent) StretchDrawTransparent(painter, PaintBox1->rect(), Bitmap);
        else painter.drawImage(PaintBox1->rect(), Bitmap);
    } else if (transparent) {
        DrawTransparent(painter, 0, 0, Bitmap);
    } else {
        painter.drawImage(0, 0, Bitmap);
    }
}

// The user's file is never written: the picture made transparent (or not) is a copy in
// the document's extraction folder, which the record takes only when OK is pressed.
void Tfcarica::CBtraspClick() {
    if (!DialogReady) return;
    const bool checked = CBtrasp->isChecked();
    if (IsFile(chosenPath_)) {
        WorkImage.Status = static_cast<uint8_t>(ClassifyExtension(chosenPath_, GifOnly));
        // The file is rewritten for status 0 alone; with another status the box changes just the
        // way the preview is drawn.
        if (WorkImage.Status == 0) {
            if (checked) {
                // Without a picture there is no pixel to take the colour from.
                if (Bitmap.isNull()) return PaintBox1->update();
                // The transparent colour is that of the bottom left pixel: for a picture 100 high,
                // the one at x 0, y 99.
                TransparentColour =
                    static_cast<int32_t>(ColorRefOf(Bitmap.pixel(0, Bitmap.height() - 1)));
            }
            // Further clicks write to the same copy, while the source is still chosenPath_, so
            // each rewrite starts from the user's file and not from an earlier result.
            const std::string copy =
                workCopy_.empty() ? TransparentCopyPath(EnsureExtractionFolder(), chosenPath_)
                                  : workCopy_;
            const GifRewriteRequest request{static_cast<uint32_t>(TransparentColour), checked,
                                            static_cast<uint16_t>(Bitmap.width()),
                                            static_cast<uint16_t>(Bitmap.height())};
            if (copy.empty()) {
                ShowInfo("Problemi nella creazione GIF trasparente.");
            } else if (MakeGifTransparent(chosenPath_, copy, request)) {
                workCopy_ = copy;
                // Marked transparent only when the copy really is.
                WorkImage.Transparent = checked && IsGifTransparent(copy) == GifTransparent
                                            ? TransparentColour
                                            : NoTransparentColor;
            }
            // If no copy could be made, Transparent has not changed and the box goes back to its
            // former state.
            CBtrasp->setChecked(WorkImage.Transparent != NoTransparentColor);
        }
    }
    PaintBox1->update();
}

void Tfcarica::DropWorkCopy() {
    if (workCopy_.empty()) return;
    std::error_code ec;
    // A file that cannot be deleted is left without a message, and its name is forgotten all the
    // same.
    std::filesystem::remove(workCopy_, ec);
    workCopy_.clear();
}

int Tfcarica::AlignmentIndex() const {
    for (size_t i = 0; i < AllineaItems.size(); ++i)
        if (AllineaItems[i]->isChecked()) return int(i);
    // The middle one, the same choice FormShow makes for a value out of range.
    return 1;
}

// Checks the choice, completes WorkImage and then copies it over the caller's record. Nothing in
// that record changes until the last question is answered, so the early returns leave it whole.
void Tfcarica::BCaricaClick() {
    if (!CallerRecord) return;
    // Keeps the button from being pressed again while the question is open. The early returns must
    // enable it; after accept, FormShow does so at the next showing.
    BCarica->setEnabled(false);
    if (!IsFile(chosenPath_)) {
        BCarica->setEnabled(true);
        return;
    }
    if (PictureNameClashes(DialogKind, chosenPath_, Normalised(CallerRecord->SourcePath()))) {
        setEnabled(false);
        const int answer = AskYesNo(SamePictureNameQuestion);
        setEnabled(true);
        if (answer != IDYES) {
            BCarica->setEnabled(true);
            ComeToFront(*this);
            return;
        }
    }
    WorkImage.Status = static_cast<uint8_t>(ClassifyExtension(chosenPath_, GifOnly));
    // The record's fields are signed 16-bit numbers: a height of 40000 is stored as 32767 instead
    // of wrapping round to -25536.
    WorkImage.Height = static_cast<int16_t>(std::min(Bitmap.height(), 0x7FFF));
    WorkImage.Width = static_cast<int16_t>(std::min(Bitmap.width(), 0x7FFF));
    // The reverse of the step in FormShow: button 0, 1 or 2 is stored as 3, 4 or 5.
    WorkImage.VAlign = static_cast<uint8_t>(AlignmentIndex() + 3);
    WorkImage.Alias.assign(FromQString(EAlias->text()).substr(0, 75));
    // Done before the record is copied, so that the caller's record receives the hold on the file
    // too.
    if (!workCopy_.empty()) WorkImage.Extracted.Hold(workCopy_, WorkImage.Path.str());

    // The cache's hold on the picture stays the caller's: the dialog's copy of it may be
    // out of date by now.
    auto picture = CallerRecord->Picture;
    const int32_t cacheState = CallerRecord->CacheState;
    if (DialogKind == mappaClic) static_cast<TImageMapRecord&>(*CallerRecord) = WorkImage;
    else *CallerRecord = static_cast<const TImageRecord&>(WorkImage);
    // The assignment above overwrote both cache fields with the dialog's values, so the caller's
    // are put back.
    CallerRecord->Picture = std::move(picture);
    CallerRecord->CacheState = cacheState;
    // From here on the destructor leaves the transparent copy on disk, as the record now refers to
    // it.
    kept_ = true;
    // The image cached under this kind and index may still be the former picture. An index outside
    // the range, such as -1, has nothing to evict.
    if (DialogIndex >= 0 && DialogIndex <= 16777214) EvictImage(DialogKind, DialogIndex);
    if (FNewLink && FNewLink->isVisible()) ComeToFront(*FNewLink);
    accept();
}

void Tfcarica::BAnnullaClick() { reject(); }

// The zone becomes a child of PaintBox1, so its coordinates are the box's own and it scrolls with
// the picture. Slot and target are set before the signals are connected because the handlers read
// them.
TZona* Tfcarica::MakeZone(int slot, int32_t target) {
    auto* zone = new TZona(PaintBox1);
    Zones.push_back(zone);
    SetZoneParent(*zone, PaintBox1);
    zone->ZoneSlot = slot;
    zone->ZoneTarget = target;
    connect(zone, &TZona::OnSelect, this, &Tfcarica::ZoneSelected);
    connect(zone, &TZona::OnChanged, this, &Tfcarica::ZoneChanged);
    const Rect r = ZoneInView(WorkImage.Zones[size_t(slot)], CurrentZoneView());
    SetZoneBounds(*zone, r.left, r.top, r.width(), r.height());
    return zone;
}

// Deleting a zone also takes it out of its parent, so PaintBox1 does not delete it a second time.
// CurrentZone is cleared because it may point at one of them.
void Tfcarica::FreeZones() {
    for (TZona* zone : Zones) delete zone;
    Zones.clear();
    CurrentZone = nullptr;
}

// The new zone stands where the view's top left corner is, and its slot holds the place
// it is shown at from the start.
void Tfcarica::BInsZonaClick() {
    const int slot = FirstFreeZoneSlot(WorkImage);
    if (slot < 0) {
        ShowInfo("Capacit\xE0 di mappa esaurite!\rCancellare zone o modificare.");
        return;
    }
    TMapZone& z = WorkImage.Zones[size_t(slot)];
    // A target of 0 or more marks the slot as used, so the new zone starts out linked to the first
    // page.
    z.TargetPage = 0;
    TZona* zone = MakeZone(slot, 0);
    // The scroll positions are the box coordinates of the visible corner: scrolled by 300 and 120,
    // the zone goes to 300, 120 and keeps the size MakeZone gave it.
    SetZoneBounds(*zone, ScrollBox1->horizontalScrollBar()->value(),
                  ScrollBox1->verticalScrollBar()->value(), zone->width(), zone->height());
    StoreZoneFromView(z, Rect::FromSize(zone->x(), zone->y(), zone->width(), zone->height()),
                      CurrentZoneView());
}

void Tfcarica::BCancZonaClick() {
    // CurrentZone is acted on only if it is found among the dialog's own zones.
    auto it = std::find(Zones.begin(), Zones.end(), CurrentZone);
    if (!CurrentZone || it == Zones.end()) return;
    TZona* zone = *it;
    Zones.erase(it);
    // The slot is read from the zone, so it must be freed before the zone is deleted.
    WorkImage.Zones[size_t(zone->ZoneSlot)].TargetPage = -1;
    delete zone;
    CurrentZone = nullptr;
}

void Tfcarica::BCancTuttoClick() {
    FreeZones();
    // The target alone marks a slot as free; the old rectangles stay in the slots.
    for (TMapZone& z : WorkImage.Zones) z.TargetPage = -1;
}

void Tfcarica::ZoneSelected(TZona* zone) {
    if (zone) CBPage->setCurrentIndex(zone->ZoneTarget);
}

// Zones are children of the paint box, so their places are those of the unscrolled box;
// stretched, they are stored back in the picture's own pixels.
void Tfcarica::ZoneChanged(TZona* zone) {
    // The slot number indexes the record's fixed array, so one outside it is ignored.
    if (!zone || zone->ZoneSlot < 0 || zone->ZoneSlot >= TImageMapRecord::ZoneCount) return;
    TMapZone& z = WorkImage.Zones[size_t(zone->ZoneSlot)];
    z.TargetPage = zone->ZoneTarget;
    StoreZoneFromView(z, Rect::FromSize(zone->x(), zone->y(), zone->width(), zone->height()),
                      CurrentZoneView());
}

void Tfcarica::CBPageChange(int index) {
    auto it = std::find(Zones.begin(), Zones.end(), CurrentZone);
    if (!CurrentZone || it == Zones.end() || index < 0) return;
    // Both places are needed: ZoneChanged copies the zone's target into the slot, so with the slot
    // alone updated the next drag would bring the old page back.
    CurrentZone->ZoneTarget = index;
    WorkImage.Zones[size_t(CurrentZone->ZoneSlot)].TargetPage = index;
}

void Tfcarica::BReteClick() {
    TfPrendi dialog(this);
    dialog.exec();
}

void Tfcarica::BOpzioniTraspClick() {
    ShowContextHelp(DialogKind == mappaClic ? MapHelpPage : PictureHelpPage);
}

} // namespace tavo
