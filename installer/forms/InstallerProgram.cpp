// The installer program.
#include "installer/forms/InstallerProgram.h"

#include "installer/forms/TFinst.h"
#include "installer/forms/TfDisk.h"
#include "installer/forms/Tfmsg.h"
#include "net/forms/TfStoDial.h"
#include "platform/QtMessageSink.h"

#include <QApplication>

namespace tavo {

void CreateInstallerForms(const QString& sourceFolder) {
    fInst = new TFinst(sourceFolder);
    fStoDial = new TfStoDial;
    fDisk = new TfDisk(fInst);
    fmsg = new Tfmsg(fInst);
}

void DestroyInstallerForms() {
    delete fStoDial;
    fStoDial = nullptr;
    delete fInst; // the disk prompt and the box go with it
}

int RunSetupProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    QtMessageSink boxes; // the server dialogue's own boxes
    // The install source folder: where this program lies.
    CreateInstallerForms(QCoreApplication::applicationDirPath() + "/");
    fInst->show();
    int code = app.exec();
    DestroyInstallerForms();
    return code;
}

} // namespace tavo
