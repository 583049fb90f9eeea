// The installation procedure.
#include "installer/InstallProcedure.h"

#include "document/CommonServices.h"
#include "document/Messages.h"
#include "document/ProgramSettings.h"
#include "installer/EditorIni.h"
#include "installer/InstallNames.h"
#include "installer/SetupList.h"
#include "platform/core/LzExpand.h"
#include "platform/core/Paths.h"
#include "platform/core/ProfileFile.h"
#include "platform/core/TextCase.h"
#include "platform/core/WindowsDir.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>

namespace tavo {

namespace fs = std::filesystem;

namespace {

constexpr const char* LibraryName = "SKY16V3C.DLL";
constexpr const char* GroupName = "TAVO";
constexpr const char* Degree = "\xB0";

// Room for the failed files in the problems question, so that the question itself is
// never cut off at the length a box shows.
constexpr size_t FailedFilesRoom = 255 - 114;

std::string Cut(std::string s, size_t max) {
    if (s.size() > max) s.resize(max);
    return s;
}

std::string ProblemsQuestion(const std::string& failed) {
    return "Sono stati rilevati dei problemi nell'\r\ninstallazione di " + failed + "\r\n" +
           "Potrebbe essere possibile proseguire.\r\n" + "Vuoi continuare?";
}

// Every failed file, as many as the question has room for.
std::string FailedFilesText(const std::vector<std::string>& files) {
    std::string out;
    for (size_t i = 0; i < files.size(); ++i) {
        const bool last = i + 1 == files.size();
        const size_t more = last ? 0 : 5; // ", ..."
        std::string next = (out.empty() ? "" : ", ") + files[i];
        if (out.size() + next.size() + more <= FailedFilesRoom) {
            out += next;
            continue;
        }
        if (out.empty()) out = files[i].substr(0, FailedFilesRoom - more);
        if (!last || out.size() < files[i].size()) out += out.empty() ? "..." : ", ...";
        break;
    }
    return Cut(out, FailedFilesRoom);
}

std::string FolderFailureReason(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return "Accesso negato.";
    case EROFS: return "Il disco \xE8 protetto in scrittura.";
    case ENOSPC: return "Lo spazio su disco \xE8 esaurito.";
    case EEXIST:
    case ENOTDIR: return "Esiste gi\xE0 un file con quel nome.";
    case ENAMETOOLONG: return "Il nome \xE8 troppo lungo.";
    default: return "Errore di sistema " + std::to_string(error) + ".";
    }
}

bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// A folder inside the work folder for a list line; a failure is left to the file that follows.
void MakeEntryFolder(const std::string& lavoro, const std::string& folder) {
    if (folder.empty()) return;
    std::error_code ec;
    fs::create_directories(ResolveNoCase(lavoro, folder), ec);
}

std::string FolderOf(const std::string& relative) {
    std::string folder = FolderPart(relative);
    if (!folder.empty()) folder.pop_back();
    return folder;
}

// The imaging library's place in the Windows directory; empty when it is there and the user
// keeps it.
std::string LibraryTarget(InstallPrompts& prompts, std::string_view question) {
    std::error_code ec;
    fs::create_directories(WindowsDirectory(), ec);
    fs::path target = WindowsFile("sky16v3c.dll");
    if (Exists(target) && prompts.AskInstallYesNo(question) == IDNO) return std::string();
    return target.string();
}

void MakeExecutable(const std::string& path) {
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (ec || !fs::is_regular_file(st)) return;
    fs::perms p = st.permissions();
    fs::perms add = fs::perms::none;
    if ((p & fs::perms::owner_read) != fs::perms::none) add |= fs::perms::owner_exec;
    if ((p & fs::perms::group_read) != fs::perms::none) add |= fs::perms::group_exec;
    if ((p & fs::perms::others_read) != fs::perms::none) add |= fs::perms::others_exec;
    fs::permissions(path, add, fs::perm_options::add, ec);
}

// The documents of a folder: its files whose extension is ".kvx" in any case, by name.
std::vector<std::string> DocumentsIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(ToLocalPath(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::error_code fileError;
        if (it->is_regular_file(fileError) && LowerCp1252(ExtensionPart(name)) == ".kvx")
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Installation {
public:
    Installation(const WizardValues& v, InstallPrompts& prompts, InstallPlatform& platform)
        : v_(v), prompts_(prompts), platform_(platform) {}

    InstallOutcome Run();

private:
    bool TakeSettings();
    bool MakeWorkFolder();
    void InternetInstall();
    InstallEnd DiskInstall();
    void Register();

    std::string& Lavoro() { return ProgramSettings.LavoroPath; }
    void Problem(const std::string& file) {
        problems_ = true;
        failed_.push_back(file);
    }

    const WizardValues& v_;
    InstallPrompts& prompts_;
    InstallPlatform& platform_;
    InstallOutcome outcome_;
    bool success_ = true;
    bool problems_ = false;
    std::vector<std::string> failed_;
    std::string source_;   // where the files come from now
    std::string listCopy_; // setup.lst copied into the work folder, to delete at the end
    std::string programName_ = "tavoedit";
};

bool Installation::TakeSettings() {
    TProgramSettings& s = ProgramSettings;
    std::string lavoro = Cut(v_.Elavoro, MaxSettingPath);
    if (!IsAbsoluteWorkFolder(lavoro)) {
        prompts_.ShowInstallInfo(
            "La dir di lavoro deve essere un percorso completo, che inizia con /:\r\n" + lavoro);
        return false;
    }
    s.LavoroPath = lavoro;
    s.Server = Cut(v_.Eserver, MaxSettingPath);
    s.Porta = v_.SEPorta;
    s.TavoBaseDir = v_.ETavoBase;
    EnsureTrailingSlash(s.TavoBaseDir, MaxSettingPath);
    s.TavoBaseDir2 = v_.Etavobase2;
    EnsureTrailingSlash(s.TavoBaseDir2, MaxSettingPath);
    s.Utente = Cut(v_.EUtente, MaxSettingUser);
    return true;
}

bool Installation::MakeWorkFolder() {
    std::string folder = ToLocalPath(Lavoro());
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::error_code ec;
    bool made = fs::create_directories(folder, ec);
    if (!made && !ec && IsDirectory(folder)) {
        if (prompts_.AskInstallYesNo("La dir di lavoro esiste gi\xE0: sovrascrivo i file\r\n"
                                     "preesistenti?") == IDNO) {
            outcome_.end = InstallEnd::Declined;
            return false;
        }
    } else if (!made) {
        // Anything but an existing folder is no place to install into.
        int error = ec ? ec.value() : ENOTDIR;
        prompts_.ShowInstallInfo("Non riesco a creare la dir di lavoro:\r\n" + Lavoro() + "\r\n" +
                                 FolderFailureReason(error));
        return false;
    }
    Lavoro() = Cut(WithFinalSeparator(Lavoro()), MaxSettingPath);
    return true;
}

void Installation::InternetInstall() {
    source_ = v_.EInstPath;
    EnsureTrailingSlash(source_, 255);
    platform_.SetServer(v_.EInstServer, static_cast<std::uint16_t>(v_.SEInstPorta.value_or(80)));
    std::vector<std::string> lines;
    if (platform_.FetchServerText(source_ + "lista", lines) != 200) {
        success_ = false;
        prompts_.ShowInstallInfo("Non trovo la lista dei file da installare\r"
                                 "Controlla i parametri del collegamento.");
        return;
    }
    prompts_.SetVersionText(lines.empty() ? std::string() : lines[0]);
    const int count = static_cast<int>(lines.size());
    for (int i = 1; i < count && !prompts_.StopRequested(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        std::optional<std::string> relative = ConfineListEntry(line);
        if (!relative) {
            Problem(source_ + line);
            continue;
        }
        const std::string name = FileNamePart(*relative);
        const std::string upper = UpperCp1252(*relative);
        std::string target;
        if (upper == LibraryName) {
            target = LibraryTarget(prompts_, "SKY16V3C.DLL esiste. Sostituisco?");
        } else {
            MakeEntryFolder(Lavoro(), FolderOf(upper));
            target = ResolveNoCase(Lavoro(), upper);
        }
        prompts_.SetFileText("Sto scaricando  remoto://" + source_ + name + "  su  " + target);
        prompts_.SetGauge(std::min(100, (i + 2) * 100 / count));
        if (target.empty()) continue;
        if (platform_.DownloadToFile(source_ + name, target) != 200) Problem(source_ + line);
    }
    programName_ = "tavoedit";
}

InstallEnd Installation::DiskInstall() {
    source_ = WithFinalSeparator(v_.SourceFolder);
    const fs::path list = FindFileNoCase(ToLocalPath(source_), "setup.lst");
    if (!fs::is_regular_file(list)) {
        success_ = false;
        prompts_.ShowInstallInfo(
            "Non trovo la lista dei files da installare, SETUP.LST\rControlla di non avere "
            "scelto per sbaglio l'installazione da\rdisco mentre volevi fare quella da rete.");
        return InstallEnd::Failed;
    }
    // The list is read from the hard disk, as the disks change under it; the source's own
    // list is never the copy, so it is never deleted.
    const std::string copy = ResolveNoCase(Lavoro(), "setup.lst");
    if (CopyWholeFile(list.string(), copy, prompts_)) listCopy_ = copy;
    const ProfileFile setup(listCopy_.empty() ? list.string() : listCopy_);

    LzExpander lz;
    if (!lz.Start()) throw std::runtime_error("no memory for the expansion");
    int filesDone = 0;
    for (int disk = 1;;) {
        for (int k = 0;; ++k) {
            const std::string entry = DiskEntry(setup, disk, k);
            if (entry == ".") break;
            std::optional<std::string> relative = ConfineListEntry(entry);
            if (!relative) {
                Problem(entry);
                ++filesDone;
                continue;
            }
            const std::string name = FileNamePart(*relative);
            while (!fs::is_regular_file(FindFileNoCase(ToLocalPath(source_), name))) {
                std::optional<std::string> given = prompts_.AskForDisk(
                    source_, "Non trovo il file " + source_ + name + "\r\n" +
                                 "Inserisci il disco n" + Degree + std::to_string(disk) +
                                 " oppure il corrispondente path.");
                if (!given) return InstallEnd::Stopped;
                source_ = WithFinalSeparator(*given);
            }
            prompts_.SetGauge(std::min(100, filesDone * 10));
            if (!(v_.CBcdrom && ExtensionPart(name) == ".KVX")) {
                MakeEntryFolder(Lavoro(), FolderOf(*relative));
                const std::string from = FindFileNoCase(ToLocalPath(source_), name).string();
                std::string target =
                    *relative == LibraryName
                        ? LibraryTarget(prompts_,
                                        "Il file SKY16V3C.DLL \xE8 gi\xE0 presente.Lo sostituisco?")
                        : ResolveNoCase(Lavoro(), *relative);
                if (!target.empty()) {
                    prompts_.SetFileText("Sto espandendo: " + LowerCp1252(from) +
                                         " in: " + LowerCp1252(target));
                    prompts_.SetBusy(true);
                    LzResult r = lz.ExpandFile(from, target, [this] { prompts_.KeepAlive(); });
                    prompts_.SetBusy(false);
                    if (r != LzResult::Done) {
                        prompts_.ShowInstallInfo("Errore nella decompressione di:" + entry +
                                                 "\rPotrebbe essere esaurito lo spazio su disco!");
                        success_ = false;
                    }
                }
                prompts_.SetFileText("");
            }
            ++filesDone;
            if (prompts_.StopRequested()) return InstallEnd::Stopped;
        }
        ++disk;
        if (!DiskExists(setup, disk)) break;
        std::optional<std::string> given = prompts_.AskForDisk(
            source_, "Inserisci il disco n" + std::string(Degree) + std::to_string(disk) +
                         " oppure il corrispondente path.");
        if (!given) return InstallEnd::Stopped;
        source_ = WithFinalSeparator(*given);
    }
    lz.Done();
    programName_ = v_.CustomInstall ? "tavord" : "tavoedit";
    return InstallEnd::Installed;
}

void Installation::Register() {
    WriteEditorIni("TAVOEDIT.INI");
    const std::string program = ResolveNoCase(Lavoro(), programName_);
    if (programName_ == "tavoedit") {
        const std::string reader = ResolveNoCase(Lavoro(), "tavord");
        CopyWholeFile(program, reader, prompts_);
        MakeExecutable(reader);
    }
    MakeExecutable(program);

    // The documents stay on the CD-ROM only when they were left there.
    const bool onCdrom = v_.RGinst == InstallSource::Disk && v_.CBcdrom;
    const std::string documentFolder = onCdrom ? source_ : Lavoro();

    std::unique_ptr<ProgramGroupLink> group = platform_.ConnectProgramGroup(program);
    if (!group || !group->Execute(CreateGroupCommand(GroupName))) {
        prompts_.ShowInstallInfo("Non riesco a creare il gruppo");
    } else {
        if (!v_.Win95) {
            group->Execute(DeleteItemCommand("TAVO"));
            group->Execute(DeleteItemCommand("TAVOrd"));
        }
        if (!group->Execute(AddItemCommand(ResolveNoCase(Lavoro(), "tavord"), "TAVOrd")))
            prompts_.ShowInstallInfo("Non riesco a inserire il programma");
        if (programName_ == "tavoedit" &&
            !group->Execute(AddItemCommand(ResolveNoCase(Lavoro(), "tavoedit"), "TAVO")))
            prompts_.ShowInstallInfo("Non riesco a inserire il programma");
        for (const std::string& name : DocumentsIn(documentFolder)) {
            if (!v_.Win95) group->Execute(DeleteItemCommand(name));
            if (!group->Execute(AddItemCommand(documentFolder + name, LowerCp1252(name)))) {
                prompts_.ShowInstallInfo(
                    "Non riesco a inserire gli ipertesti\rnella cartella TAVO");
                break;
            }
        }
    }
    group.reset();

    ProfileFile winIni(WindowsFile("win.ini"));
    winIni.WriteString("Extensions", "kvx", program + " ^.kvx");
    winIni.Save();
    platform_.RegisterDocumentType(program);

    outcome_.launch.program = program;
    if (v_.CustomInstall)
        outcome_.launch.arguments = {ResolveNoCase(documentFolder, ToLocalPath(v_.MainHypertext))};

    if (!listCopy_.empty()) {
        std::error_code ec;
        fs::remove(listCopy_, ec);
    }
    prompts_.SetGauge(100);
}

InstallOutcome Installation::Run() {
    prompts_.ShowGauge(true);
    outcome_.end = InstallEnd::Failed;
    if (!TakeSettings()) {
        prompts_.ShowGauge(false);
        return outcome_;
    }
    if (!MakeWorkFolder()) {
        prompts_.ShowGauge(false);
        return outcome_;
    }

    if (v_.RGinst == InstallSource::Internet) {
        try {
            InternetInstall();
        } catch (const std::exception&) {
            success_ = false;
            prompts_.ShowInstallInfo("Problemi nell'installazione!");
        }
    } else {
        try {
            if (DiskInstall() == InstallEnd::Stopped) {
                prompts_.SetBusy(false);
                prompts_.ShowGauge(false);
                outcome_.end = InstallEnd::Stopped;
                return outcome_;
            }
        } catch (const std::exception&) {
            prompts_.SetBusy(false);
            success_ = false;
            prompts_.ShowInstallInfo("Problemi nell'installazione!");
        }
    }
    if (prompts_.StopRequested()) {
        prompts_.ShowGauge(false);
        outcome_.end = InstallEnd::Stopped;
        return outcome_;
    }
    outcome_.programName = programName_;

    if (problems_ && prompts_.AskInstallYesNo(ProblemsQuestion(FailedFilesText(failed_))) == IDNO) {
        prompts_.ShowGauge(false);
        outcome_.end = InstallEnd::Declined;
        return outcome_;
    }
    if (success_) {
        Register();
        outcome_.end = InstallEnd::Installed;
    }
    prompts_.ShowGauge(false);
    return outcome_;
}

} // namespace

std::string LaunchCommand::Text() const {
    auto part = [](const std::string& s) {
        return s.find_first_of(" \t\"") == std::string::npos ? s : "\"" + s + "\"";
    };
    std::string out = part(program);
    for (const std::string& a : arguments) out += " " + part(a);
    return out;
}

bool CopyWholeFile(const std::string& source, const std::string& target, InstallPrompts& prompts) {
    switch (CopyFileQuietly(source, target)) {
    case FileCopy::Copied: return true;
    case FileCopy::SameFile: return false;
    case FileCopy::NoSource:
    case FileCopy::Failed: break;
    }
    prompts.ShowInstallInfo("Errore copiando il file: " + source + " su:" + target);
    return false;
}

InstallOutcome RunInstallation(const WizardValues& values, InstallPrompts& prompts,
                               InstallPlatform& platform) {
    try {
        return Installation(values, prompts, platform).Run();
    } catch (const std::exception&) {
        // Registration touches only files whose errors it reports or ignores; anything
        // else is still the installation's problem, never the program's end.
        prompts.ShowGauge(false);
        prompts.ShowInstallInfo("Problemi nell'installazione!");
        return InstallOutcome{};
    }
}

} // namespace tavo
