// The picture and clickable-map dialog: the picture's file chosen from the folders with a
// preview, its alias, alignment and transparency, and for a map the zones drawn over the
// picture, each leading to a page.
#pragma once

#include "document/MapZones.h"
#include "document/Records.h"

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTreeView;

namespace tavo {

class TZona;

class Tfcarica : public QDialog {
    Q_OBJECT
public:
    explicit Tfcarica(QWidget* parent = nullptr);
    ~Tfcarica() override;

    // The object the dialog shows: a picture (5) or a map (6), `index` in the store (-1:
    // one being made), `record` the one OK copies the result into.
    void SetupImageDialog(uint8_t kind, int32_t index, TImageRecord& record);

    void FormShow();
    void LoadSelectedFile();
    void ApplyStretch();
    void BStretchClick();
    void CBtraspClick();
    void BCaricaClick();
    void BAnnullaClick();
    void BInsZonaClick();
    void BCancZonaClick();
    void BCancTuttoClick();
    void ZoneSelected(TZona* zone);
    void ZoneChanged(TZona* zone);
    void CBPageChange(int index);
    void BReteClick();
    void BOpzioniTraspClick();
    void FilterChange(int index);
    // The folder whose files the file list shows.
    void SetFolder(const QString& folder);
    QString Folder() const { return folder_; }
    // The file list's entry for `path` selected, its folder shown; false when it is not there.
    bool SelectFile(const std::string& path);
    // How the paint box shows the picture now: the zones' coordinates follow it.
    ZoneView CurrentZoneView() const;

    uint8_t DialogKind = immagine;
    int32_t DialogIndex = -1;
    bool DialogReady = false;
    bool StretchView = false;
    TImageMapRecord WorkImage;
    TImageRecord* CallerRecord = nullptr;
    int32_t TransparentColour = -1;
    std::vector<TZona*> Zones;
    // The picture loaded from the file, as the preview draws it.
    QImage Bitmap;

    QComboBox* FilterComboBox1 = nullptr;
    QTreeView* DirectoryListBox1 = nullptr;
    QLabel* LabelDir = nullptr;
    QListView* FileListBox1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QWidget* PaintBox1 = nullptr;
    QLineEdit* EAlias = nullptr;
    QLabel* EdimX = nullptr;
    QLabel* EdimY = nullptr;
    QCheckBox* CBtrasp = nullptr;
    QPushButton* BOpzioniTrasp = nullptr;
    QPushButton* BStretch = nullptr;
    QPushButton* BRete = nullptr;
    QPushButton* BCarica = nullptr;
    QPushButton* BAnnulla = nullptr;
    QWidget* PanImm = nullptr;
    QGroupBox* RAllinea = nullptr;
    std::vector<QRadioButton*> AllineaItems;
    QWidget* PanMappa = nullptr;
    QPushButton* BInsZona = nullptr;
    QPushButton* BCancSel = nullptr;
    QPushButton* BCancTutto = nullptr;
    QComboBox* CBPage = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class CaricaPaintBox;
    void PaintBox1Paint(class QPainter& painter);
    // A zone of the dialog for `slot`, in the paint box, with its two events.
    TZona* MakeZone(int slot, int32_t target);
    void FreeZones();
    // The rewritten copy of the picture dropped (Cancel, another file chosen).
    void DropWorkCopy();
    // The picture of `path` into Bitmap and the size fields; false when it cannot be read.
    bool LoadBitmap(const std::string& path);
    // The folder list opened down to the shown folder, which it marks.
    void ShowFolderInTree();
    int AlignmentIndex() const;

    QFileSystemModel* folderModel_ = nullptr;
    QFileSystemModel* fileModel_ = nullptr;
    QString folder_;
    // The folder list keeps folder_ in sight as the folders come in, until the user
    // scrolls it.
    bool followLoads_ = true;
    // The file the picture comes from, as chosen; the record is pointed at workCopy_,
    // the copy made transparent in the extraction folder, only by OK.
    std::string chosenPath_;
    std::string workCopy_;
    bool kept_ = false;
};

// The help pages the dialog's "?" opens: pictures, maps.
constexpr int PictureHelpPage = 17;
constexpr int MapHelpPage = 80;

} // namespace tavo
