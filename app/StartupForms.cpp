// Program start: the long-lived forms and the message loop.
#include "app/StartupForms.h"

#include "app/ObjectCreation.h"
#include "app/ProgramMode.h"
#include "app/TFInsBmp.h"
#include "app/TFNewLink.h"
#include "app/TFParsNewText.h"
#include "app/TfCerca.h"
#include "app/TfConnect.h"
#include "app/TfEditt.h"
#include "app/TfKeyy.h"
#include "app/TfOpzProg.h"
#include "app/TfPrinc.h"
#include "app/TfText_m.h"
#include "app/TfYesNoPos.h"
#include "app/Tfframes.h"
#include "app/Tfinp.h"
#include "convert/DialogueFetcher.h"
#include "convert/WebPageLoader.h"
#include "document/ControlMetrics.h"
#include "document/EditorEngine.h"
#include "document/ObjectStore.h"
#include "document/view/TKVEdit.h"
#include "net/forms/MemoDialogueLog.h"
#include "net/forms/TfStoDial.h"
#include "net/forms/UploadForms.h"
#include "platform/PngByName.h"
#include "platform/QtMessageSink.h"
#include "platform/QtTranslation.h"
#include "platform/StandardControls.h"
#include "platform/Text.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <memory>

namespace tavo {

std::string DialogInitialDir;

namespace {

// The server dialogue's trace, written into the tools window's memo; the window is
// made when the trace first writes.
class ToolsWindowLog : public DialogueLog {
public:
    bool AddLine(std::string_view line) override { return Memo().AddLine(line); }
    void DeleteFirstLine() override { Memo().DeleteFirstLine(); }
    void BeginUpdate() override { Memo().BeginUpdate(); }
    void EndUpdate() override { Memo().EndUpdate(); }

private:
    MemoDialogueLog& Memo() {
        if (!memo_)
            memo_ = std::make_unique<MemoDialogueLog>(fText_m ? fText_m->MdbTestLog : nullptr);
        return *memo_;
    }
    std::unique_ptr<MemoDialogueLog> memo_;
};

std::unique_ptr<ToolsWindowLog> g_debugLog;

template <class T> void MakeOnFirstUse(LazyForm<T>& form) {
    form.MakeOnFirstUse([] { return new T; });
}

} // namespace

void CreateStartupForms(const QString& executablePath, const QStringList& arguments) {
    // Qt's own texts (file dialogs, standard buttons) speak the program's language.
    InstallQtTranslation();
    ReadPngFilesByName();
    fPrinc = new TfPrinc(executablePath, arguments);
    fEditt = new TfEditt;
    fStoDial = new TfStoDial;
    // The other forms are made when first used, in the order they are asked for.
    MakeOnFirstUse(fConnect);
    MakeOnFirstUse(fCerca);
    MakeOnFirstUse(fYesNoPos);
    fKeyy.MakeOnFirstUse([] { return new TfKeyy(fPrinc->EditorServices()); });
    MakeOnFirstUse(FNewLink);
    // The layout sizes form elements with the standard controls as the object manager's
    // form measures them, on a form of its kind.
    {
        QDialog form;
        ControlMetrics = MeasureStandardControls(&form);
    }
    MakeOnFirstUse(fText_m);
    MakeOnFirstUse(FParsNewText);
    MakeOnFirstUse(fframes);
    MakeOnFirstUse(finp);
    MakeOnFirstUse(FInsBmp);
    g_debugLog = std::make_unique<ToolsWindowLog>();
    fStoDial->SetDebugLog(g_debugLog.get());
    // The publishing dialogs' "Configura..." buttons open the options on the server page.
    ShowServerOptions = [](QWidget* parent) { RunProgramOptions(parent, TfOpzProg::ServerPage); };
    DialogInitialDir.clear();
}

namespace {

// Set only by the start-up benchmark: the program ends as soon as a page of the
// document has been painted once.
constexpr const char* QuitAfterFirstPaintVariable = "TAVO_QUIT_AFTER_FIRST_PAINT";

class QuitAfterFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !quitting_ && PaintsPage(watched)) {
            quitting_ = true;
            // Queued: the paint event itself is delivered first.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    static bool PaintsPage(QObject* watched) {
        if (!qobject_cast<EditorPaintBox*>(watched)) return false;
        for (QObject* o = watched->parent(); o; o = o->parent())
            if (auto* editor = qobject_cast<TKVEdit*>(o))
                return PaintEnabled && editor->Engine().PageLoaded;
        return false;
    }
    bool quitting_ = false;
};

template <class T> void Free(T*& form) {
    delete form;
    form = nullptr;
}
} // namespace

void DestroyStartupForms() {
    ShowServerOptions = nullptr;
    if (fStoDial) fStoDial->SetDebugLog(nullptr);
    g_debugLog.reset();
    // None is made while the others go, freed in this order.
    auto freeAll = [](auto&... forms) {
        (forms.MakeOnFirstUse(nullptr), ...);
        (forms.Free(), ...);
    };
    freeAll(FInsBmp, finp, fframes, FParsNewText, fText_m, FNewLink, fKeyy, fYesNoPos, fCerca,
            fConnect);
    Free(fStoDial);
    Free(fEditt);
    TfPrinc* main = fPrinc;
    delete main;
    fPrinc = nullptr;
}

int RunEditorProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QtMessageSink boxes;
    QStringList args = app.arguments();
    // argv[0] as started, not the resolved file: tavord is a link to this program.
    QString executable = argc > 0 ? PathToQString(argv[0]) : QString();
    if (!args.isEmpty()) args.removeFirst();
    QuitAfterFirstPaint quitAfterFirstPaint;
    if (!qEnvironmentVariableIsEmpty(QuitAfterFirstPaintVariable))
        app.installEventFilter(&quitAfterFirstPaint);
    CreateStartupForms(executable, args);
    fPrinc->show();
    // The first showing may already end the program (a reader whose document could
    // not be read, an old document converted).
    int code = fPrinc->Closed() ? 0 : app.exec();
    DestroyStartupForms();
    return code;
}

} // namespace tavo
