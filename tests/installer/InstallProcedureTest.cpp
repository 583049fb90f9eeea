// The installation procedure through its seams: the registration transcript, the failures
// and their messages, a disk install over two disks made by mscompress, and internet
// installs from a list served from memory.
#include "installer/InstallProcedure.h"

#include "document/Messages.h"
#include "document/ProgramSettings.h"
#include "platform/core/ProfileFile.h"
#include "platform/core/TextCase.h"
#include "platform/core/WindowsDir.h"

#include "InstallDoubles.h"
#include "InstallEnvironment.h"
#include "Loopback.h"
#include "Tools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>

namespace tavo {
namespace {

using namespace tavo::test;
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Missing parent folders are made and an old file is replaced. Binary mode keeps the \r\n of the
// lists as written, and the temporary stream closes at the end of the statement, so the bytes can
// be read back at once. Writing into the work folder also creates it, which is enough to make the
// installation ask about overwriting.
void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Tests the owner's execute bit alone; status follows symbolic links, so a link answers for its
// target.
bool Executable(const fs::path& p) {
    return (fs::status(p).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

// One installation's world: its folders, the wizard's values and the doubles.
struct Install {
    // Both paths end in a slash because the expected texts append file names to them directly. The
    // work folder is named here but not created: a test that wants the question about an existing
    // folder has to create it.
    Install() {
        source = (env.root / "disk1").string() + "/";
        lavoro = (env.root / "kvx").string() + "/";
        values.Elavoro = lavoro;
        values.SourceFolder = source;
        values.RGinst = InstallSource::Disk;
        values.Eserver = "up.example";
        values.SEPorta = 8081;
        values.EUtente = "anna";
        values.ETavoBase = "/tavo";
    }

    // An editor disk: the program and two documents, plain files (copied as they are),
    // and `more` entries after them.
    void EditorDisk(const std::vector<std::string>& more = {}) {
        // With no extra entries the list ends with file3=. ; with {"sky16v3c.dll"} it has
        // file3=sky16v3c.dll and file4=. , since the numbering goes on from the three fixed files.
        std::string list = "[Disco1]\r\nfile0=tavoedit\r\nfile1=guida.kvx\r\nfile2=corso.kvx\r\n";
        for (size_t i = 0; i < more.size(); ++i)
            list += "file" + std::to_string(3 + i) + "=" + more[i] + "\r\n";
        // The extra entries are listed but their files are not written. A test that wants them on
        // the disk writes them itself; one that leaves them out gets the prompt for a missing
        // file. Calling this a second time replaces the list and the three files, so a row can
        // extend a disk already made.
        Write(fs::path(source) / "setup.lst",
              list + "file" + std::to_string(3 + more.size()) + "=.\r\n");
        Write(fs::path(source) / "tavoedit", "editor program");
        Write(fs::path(source) / "guida.kvx", "first document");
        Write(fs::path(source) / "corso.kvx", "second document");
    }
    // A set of hypertexts with the reader.
    void CustomDisk() {
        // The two custom values set at the end of this function repeat what the list says, because
        // the tests call the procedure directly and no wizard page fills them in. Keep the main
        // hypertext the same in both places.
        Write(fs::path(source) / "setup.lst",
              "[Configurazione]\r\nLettore=1\r\nIpertestoPrincipale=corso.kvx\r\n"
              "[Disco1]\r\nfile0=tavord\r\nfile1=guida.kvx\r\nfile2=corso.kvx\r\n");
        Write(fs::path(source) / "tavord", "reader program");
        Write(fs::path(source) / "guida.kvx", "first document");
        Write(fs::path(source) / "corso.kvx", "second document");
        values.CustomInstall = true;
        values.MainHypertext = "corso.kvx";
    }

    // The doubles keep what happened during the run, so expectations on prompts and platform are
    // read after this call.
    InstallOutcome Run() { return RunInstallation(values, prompts, platform); }

    // Declared first so that it exists when the constructor body reads env.root, and is destroyed
    // after the other members.
    InstallEnvironment env;
    std::string source, lavoro;
    WizardValues values;
    ScriptedPrompts prompts;
    RecordingPlatform platform;
};

std::string Add(const std::string& file, const std::string& name) {
    return AddItemCommand(file, name);
}

TEST(Install, CopyWholeFileComparesTheFilesNotTheirNames) {
    InstallEnvironment env;
    ScriptedPrompts prompts;
    const fs::path dir = env.root.path();
    const std::string bytes(32001, 'x'); // one full buffer and a read that returns nothing
    Write(dir / "a.exe", bytes);
    // A hard link is a second name for the same file. Comparing paths would miss it, and opening
    // the target for writing would empty the source before it was read.
    fs::create_hard_link(dir / "a.exe", dir / "link.exe");
    EXPECT_FALSE(CopyWholeFile((dir / "a.exe").string(), (dir / "a.exe").string(), prompts));
    EXPECT_FALSE(CopyWholeFile((dir / "a.exe").string(), (dir / "link.exe").string(), prompts));
    // Refusing to copy a file onto itself returns false without a message, unlike the missing
    // source further down, so the return value alone doesn't tell the two apart.
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(FileBytes(dir / "a.exe"), bytes);
    // Another case is another file here.
    EXPECT_TRUE(CopyWholeFile((dir / "a.exe").string(), (dir / "A.EXE").string(), prompts));
    EXPECT_EQ(FileBytes(dir / "A.EXE"), bytes);
    EXPECT_FALSE(CopyWholeFile((dir / "none").string(), (dir / "b.exe").string(), prompts));
    // The whole list is compared, which also shows that the successful copy before it said
    // nothing.
    EXPECT_EQ(prompts.shown, (Lines{"info: Errore copiando il file: " + (dir / "none").string() +
                                    " su:" + (dir / "b.exe").string()}));
}

TEST(Install, RegistrationTranscript) {
    struct Row {
        const char* what;
        bool custom;
        bool cdrom;
        bool win95;
        bool earlierInstall; // a lower-case tavoedit already in the work folder
        const char* failing; // "group", "reader" or "document": the command refused
        // The files the items name: the reader's and the editor's (none for a custom install)
        // in the work folder, and how many of the two documents get an item.
        const char* reader;
        const char* editor;
        // A refused command still counts, as it was sent: when the first document is refused this
        // is 1, and the second is not tried. A refused reader item leaves it at 2 because the
        // registration goes on, while a refused group leaves 0 and no program items either.
        int documents;
        Lines shown;
        const char* launchArgument; // "" for none, else "work" or "source": SAMPLE's folder
    };
    const Lines none;
    // The texts are in Windows-1252, where \xE0 is one byte for the accented a. Saved as UTF-8 the
    // letter would take two bytes and the comparison would fail.
    const std::string exists =
        "ask: La dir di lavoro esiste gi\xE0: sovrascrivo i file\r\npreesistenti?";
    Row rows[] = {
        {"an editor install from Windows 95 on", false, false, true, false, "", "tavord",
         "TAVOEDIT", 2, none, ""},
        {"an editor install before Windows 95 deletes each item first", false, false, false, false,
         "", "tavord", "TAVOEDIT", 2, none, ""},
        {"over an earlier install the programs keep their names",
         false,
         false,
         true,
         true,
         "",
         "tavord",
         "tavoedit",
         2,
         {exists},
         ""},
        {"a custom install", true, false, true, false, "", "TAVORD", "", 2, none, "work"},
        {"a custom install leaving the documents on the CD-ROM", true, true, true, false, "",
         "TAVORD", "", 2, none, "source"},
        {"the group cannot be made",
         false,
         false,
         true,
         false,
         "group",
         "tavord",
         "TAVOEDIT",
         0,
         {"info: Non riesco a creare il gruppo"},
         ""},
        {"the reader's item cannot be added",
         false,
         false,
         true,
         false,
         "reader",
         "tavord",
         "TAVOEDIT",
         2,
         {"info: Non riesco a inserire il programma"},
         ""},
        {"a document's item cannot be added",
         false,
         false,
         true,
         false,
         "document",
         "tavord",
         "TAVOEDIT",
         1,
         {"info: Non riesco a inserire gli ipertesti\rnella cartella TAVO"},
         ""},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new world for each row, so that no folder, ini file or recorded command is carried
        // over from the row before.
        Install t;
        const std::string& source = t.source;
        const std::string& lavoro = t.lavoro;
        const InstallEnvironment& world = t.env;
        auto& platform = t.platform;
        auto& prompts = t.prompts;
        t.values.Win95 = row.win95;
        t.values.CBcdrom = row.cdrom;
        row.custom ? t.CustomDisk() : t.EditorDisk();
        // This also creates the work folder, hence the overwrite question in that row. The
        // lower-case name matters: the installation writes over the file it finds and keeps its
        // spelling, where a new file would become TAVOEDIT.
        if (row.earlierInstall) Write(fs::path(lavoro) / "tavoedit", "older editor");

        // The commands expected, in the order they must come.
        const std::string group = CreateGroupCommand("TAVO");
        // Documents left on the CD-ROM are registered where they are, under the disk's lower-case
        // names; copied ones are registered in the work folder under the capitals they were given.
        const std::string folder = row.cdrom ? source : lavoro;
        // corso stands before guida although the disk's list has them the other way round, so the
        // items don't follow the order of the list.
        const Lines documents =
            row.cdrom ? Lines{"corso.kvx", "guida.kvx"} : Lines{"CORSO.KVX", "GUIDA.KVX"};
        Lines transcript{group};
        if (std::string(row.failing) != "group") {
            // Without Win95 both program items are deleted together, ahead of the first add, while
            // a document's item is deleted just before its own add. The assignment rebuilds the
            // transcript, so the group command is repeated in it.
            if (!row.win95)
                transcript = {group, DeleteItemCommand("TAVO"), DeleteItemCommand("TAVOrd")};
            transcript.push_back(Add(lavoro + row.reader, "TAVOrd"));
            if (*row.editor) transcript.push_back(Add(lavoro + row.editor, "TAVO"));
            for (int d = 0; d < row.documents; ++d) {
                if (!row.win95) transcript.push_back(DeleteItemCommand(documents[d]));
                transcript.push_back(Add(folder + documents[d], LowerCp1252(documents[d])));
            }
        }
        // The refused command is given as its full text, made by the same builders as the
        // transcript. The document refused is the first one registered, CORSO.KVX, which is why
        // that row expects one document.
        const std::map<std::string, std::string> failing = {
            {"group", group},
            {"reader", Add(lavoro + row.reader, "TAVOrd")},
            {"document", Add(folder + documents[0], LowerCp1252(documents[0]))}};
        // An empty string means that nothing is refused. With at, a misspelt key throws instead of
        // quietly supplying an empty command.
        if (*row.failing) platform.failingCommand = failing.at(row.failing);
        // The editor is started where there is one, otherwise the reader. A custom install adds
        // its main document: TAVORD followed by CORSO.KVX in the work folder, or by corso.kvx in
        // the source folder when the documents stay on the CD-ROM.
        std::string launch = lavoro + (*row.editor ? row.editor : row.reader);
        if (*row.launchArgument)
            launch += " " + (std::string(row.launchArgument) == "work" ? lavoro + "CORSO.KVX"
                                                                       : source + "corso.kvx");

        InstallOutcome out = t.Run();
        // Refused commands don't change the outcome: the files are in place by then, so the user
        // gets a message and the installation still counts as done.
        EXPECT_EQ(out.end, InstallEnd::Installed);
        EXPECT_EQ(platform.transcript, transcript);
        EXPECT_EQ(prompts.shown, row.shown);
        EXPECT_EQ(out.launch.Text(), launch);
        // The program name stays in lower case even where the file on disk is TAVOEDIT or TAVORD.
        EXPECT_EQ(out.programName, row.custom ? "tavord" : "tavoedit");

        const std::string program = out.launch.program;
        EXPECT_EQ(platform.documentProgram, program);
        EXPECT_EQ(platform.registeredPrograms, Lines{program});
        // The question mark passed last is none of the expected values, so it can't be mistaken
        // for a stored one.
        EXPECT_EQ(ProfileFile(world.windir() / "win.ini").ReadString("Extensions", "kvx", "?"),
                  program + " ^.kvx");
        ProfileFile ini(WindowsFile("tavoedit.ini"));
        EXPECT_EQ(ini.ReadString("Opzioni", "LavoroPath", "?"), lavoro);
        EXPECT_EQ(ini.ReadString("Rete", "Server", "?"), "up.example");
        EXPECT_EQ(ini.ReadString("Rete", "Utente", "?"), "anna");
        EXPECT_TRUE(Executable(program));
        if (!row.custom) {
            // The editor disk holds no tavord, so the reader must come from the installed editor,
            // byte for byte. In the row with an earlier install the next check also proves that
            // the older program was written over.
            EXPECT_EQ(FileBytes(fs::path(lavoro) / "tavord"), FileBytes(program));
            EXPECT_EQ(FileBytes(program), "editor program");
            EXPECT_TRUE(Executable(fs::path(lavoro) / "tavord"));
        }
        EXPECT_EQ(fs::exists(fs::path(lavoro) / "CORSO.KVX"), !row.cdrom);
        // The copy of the list goes; the disk's own stays.
        EXPECT_FALSE(fs::exists(fs::path(lavoro) / "setup.lst"));
        EXPECT_TRUE(fs::exists(fs::path(source) / "setup.lst"));
        EXPECT_FALSE(prompts.gaugeShown);
        EXPECT_EQ(prompts.gauges.back(), 100);
    }
}

TEST(Install, FailuresAndTheirMessages) {
    struct Row {
        const char* what;
        // Runs after the standard editor disk is written, so it can remove, damage or replace what
        // is there.
        std::function<void(Install&)> arrange;
        std::deque<int> answers;
        InstallEnd end;
        std::function<Lines(const std::string& L)> shown;
        std::function<void(Install&)> check;
    };
    const std::string exists =
        "ask: La dir di lavoro esiste gi\xE0: sovrascrivo i file\r\npreesistenti?";
    Row rows[] = {
        {"the work folder exists and is not to be written over",
         [](Install& t) { fs::create_directories(t.lavoro); },
         {IDNO},
         InstallEnd::Declined,
         [&](auto&) { return Lines{exists}; },
         [](Install& t) { EXPECT_FALSE(fs::exists(fs::path(t.lavoro) / "TAVOEDIT")); }},
        {"a file stands where the work folder should be",
         [](Install& t) { Write(t.env.root / "kvx", "a file"); },
         {},
         InstallEnd::Failed,
         [](auto& L) {
             // The expected path keeps its closing slash, since the message shows the work folder
             // as the wizard gave it.
             return Lines{"info: Non riesco a creare la dir di lavoro:\r\n" + L +
                          "\r\nEsiste gi\xE0 un file con quel nome."};
         },
         [](Install& t) { EXPECT_EQ(FileBytes(t.env.root / "kvx"), "a file"); }},
        {"a work folder that is no full path",
         [](Install& t) { t.values.Elavoro = "kvx"; },
         {},
         InstallEnd::Failed,
         [](auto&) {
             return Lines{"info: La dir di lavoro deve essere un percorso completo, che inizia "
                          "con /:\r\nkvx"};
         },
         [](Install& t) { EXPECT_TRUE(t.platform.transcript.empty()); }},
        {"setup.lst missing on the disk",
         [](Install& t) { fs::remove(fs::path(t.source) / "setup.lst"); },
         {},
         InstallEnd::Failed,
         [](auto&) {
             // This text breaks its lines with \r alone where others use \r\n. The comparison is
             // exact, so the difference has to be kept.
             return Lines{"info: Non trovo la lista dei files da installare, SETUP.LST\rControlla "
                          "di non avere scelto per sbaglio l'installazione da\rdisco mentre "
                          "volevi fare quella da rete."};
         },
         [](Install& t) {
             // The list is needed before anything is registered or any setting is saved, so a
             // missing one leaves no trace in either place.
             EXPECT_TRUE(t.platform.transcript.empty());
             EXPECT_FALSE(fs::exists(WindowsFile("tavoedit.ini")));
         }},
        {"a damaged file is not expanded over the old one; the others still are",
         [](Install& t) {
             // A failed ASSERT inside a lambda leaves the lambda and not the test: the row would
             // still run, with the disk half prepared.
             ASSERT_TRUE(WriteCompressed(fs::path(t.source) / "guida.kvx",
                                         std::string(20000, 'g') + "uida"));
             // The file is read whole before Write empties it. Dropping the last four bytes leaves
             // the start intact, so it is still taken for a compressed file and fails during the
             // expansion.
             std::string bytes = FileBytes(fs::path(t.source) / "guida.kvx");
             Write(fs::path(t.source) / "guida.kvx", bytes.substr(0, bytes.size() - 4));
             Write(fs::path(t.lavoro) / "GUIDA.KVX", "the guide as it was");
         },
         {IDYES},
         InstallEnd::Failed,
         [&](auto&) {
             return Lines{exists, "info: Errore nella decompressione di:GUIDA.KVX\rPotrebbe "
                                  "essere esaurito lo spazio su disco!"};
         },
         [](Install& t) {
             // The old guide survives, so the expansion must not write straight into its target.
             // The registration is skipped as well, although the other files arrived.
             EXPECT_EQ(FileBytes(fs::path(t.lavoro) / "GUIDA.KVX"), "the guide as it was");
             EXPECT_EQ(FileBytes(fs::path(t.lavoro) / "CORSO.KVX"), "second document");
             EXPECT_TRUE(t.platform.transcript.empty());
             // Makes sure that the folder has entries, since the loop below would pass on an empty
             // one without checking a thing. The loop then looks for leftovers with .~ in their
             // names.
             EXPECT_EQ(fs::directory_iterator(t.lavoro) == fs::directory_iterator(), false);
             for (auto& e : fs::directory_iterator(t.lavoro))
                 EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos);
         }},
        {"the imaging library is there and is kept",
         [](Install& t) {
             Write(fs::path(t.source) / "sky16v3c.dll", "new library");
             Write(t.env.windir() / "SKY16V3C.DLL", "old library");
             // Writes the list again, now with the library as file3. The library goes to the
             // Windows folder, so the work folder doesn't exist yet and its overwrite question is
             // not expected.
             t.EditorDisk({"sky16v3c.dll"});
         },
         {IDNO},
         InstallEnd::Installed,
         [](auto&) {
             return Lines{"ask: Il file SKY16V3C.DLL \xE8 gi\xE0 presente.Lo sostituisco?"};
         },
         [](Install& t) { EXPECT_EQ(FileBytes(t.env.windir() / "SKY16V3C.DLL"), "old library"); }},
        {"the imaging library is there and is replaced",
         [](Install& t) {
             Write(fs::path(t.source) / "sky16v3c.dll", "new library");
             Write(t.env.windir() / "SKY16V3C.DLL", "old library");
             t.EditorDisk({"sky16v3c.dll"});
         },
         {IDYES},
         InstallEnd::Installed,
         [](auto&) {
             return Lines{"ask: Il file SKY16V3C.DLL \xE8 gi\xE0 presente.Lo sostituisco?"};
         },
         [](Install& t) {
             EXPECT_EQ(FileBytes(t.env.windir() / "SKY16V3C.DLL"), "new library");
             EXPECT_FALSE(fs::exists(fs::path(t.lavoro) / "SKY16V3C.DLL"));
         }},
        {"entries reaching outside the work folder are problems, and No stops",
         [](Install& t) {
             // The file is on the disk under its bare name, so the refusal comes from the path in
             // the entry and not from a file that can't be found.
             Write(fs::path(t.source) / "evil", "written outside");
             t.EditorDisk({"..\\..\\evil", "/tmp/evil"});
         },
         {IDNO},
         InstallEnd::Declined,
         [](auto&) {
             return Lines{"ask: Sono stati rilevati dei problemi nell'\r\ninstallazione di "
                          "..\\..\\EVIL, /TMP/EVIL\r\nPotrebbe essere possibile proseguire.\r\n"
                          "Vuoi continuare?"};
         },
         [](Install& t) {
             // From the work folder kvx, one step up is the test's root and two steps up is the
             // root's parent. Both are checked, in case one of the two steps were dropped instead
             // of the entry being refused.
             EXPECT_FALSE(fs::exists(t.env.root / "EVIL"));
             EXPECT_FALSE(fs::exists(t.env.root.path().parent_path() / "EVIL"));
             EXPECT_TRUE(t.platform.transcript.empty());
             // Declined here doesn't mean an untouched folder, as it does for the first question:
             // files copied before the question stay where they are.
             EXPECT_EQ(FileBytes(fs::path(t.lavoro) / "TAVOEDIT"), "editor program");
         }},
        {"installed into the install source folder, the source's list stays",
         [](Install& t) { t.values.Elavoro = t.source; },
         {IDYES},
         InstallEnd::Installed,
         [&](auto&) { return Lines{exists}; },
         [](Install& t) {
             // The work folder's copy of the list is normally deleted at the end. Here copy and
             // original are the same file, and deleting it would damage the install source.
             EXPECT_TRUE(fs::exists(fs::path(t.source) / "setup.lst"));
             EXPECT_EQ(FileBytes(fs::path(t.source) / "tavoedit"), "editor program");
         }},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Install t;
        t.prompts.answers = row.answers;
        t.EditorDisk();
        row.arrange(t); // may write its own list
        InstallOutcome out = t.Run();
        EXPECT_EQ(out.end, row.end);
        EXPECT_EQ(t.prompts.shown, row.shown(t.lavoro));
        row.check(t);
        // The gauge has to be hidden on each way out, failures and refusals included.
        EXPECT_FALSE(t.prompts.gaugeShown);
    }
}

TEST(Install, FromTwoDisksWithThePromptForTheSecondAfterTheLastFileOfTheFirst) {
    Install t;
    // disk1 ends in a slash because it comes from source, while disk2 and disk3 don't. That is why
    // the expected texts below add a slash after disk2 and disk3 but not after disk1.
    const fs::path disk1 = t.source, disk2 = t.env.root / "disk2", disk3 = t.env.root / "disk3";
    const std::string editor = std::string(40000, 'e') + "ditor program";
    const std::string guide = "<$0800000A>guida " + std::string(3000, 'x');
    const std::string course = "corso " + std::string(9000, 'c');
    // The sub-folder in docs\corso.kvx belongs to the target: the file is looked for on the disk
    // as plain corso.kvx. The case of a listed name need not match the disk either, as with
    // guida.kvx against GUIDA.KVX and LEGGIMI.TXT against leggimi.txt.
    Write(disk1 / "setup.lst", "[Disco1]\r\nfile0=tavoedit\r\nfile1=guida.kvx\r\n"
                               "[Disco2]\r\nfile0=docs\\corso.kvx\r\nfile1=LEGGIMI.TXT\r\n");
    ASSERT_TRUE(WriteCompressed(disk1 / "tavoedit", editor));
    ASSERT_TRUE(WriteCompressed(disk1 / "GUIDA.KVX", guide));
    ASSERT_TRUE(WriteCompressed(disk2 / "corso.kvx", course));
    Write(disk3 / "leggimi.txt", "plain text, not compressed");
    // One answer lacks the closing slash and the other has it; both must work. The second is
    // needed because disk2 has no LEGGIMI.TXT, so the same disk number is asked for again.
    t.prompts.disks = {disk2.string(), disk3.string() + "/"};

    InstallOutcome out = t.Run();
    ASSERT_EQ(out.end, InstallEnd::Installed) << ::testing::PrintToString(t.prompts.shown);
    const std::string L = t.lavoro; // lower case already, as the texts show paths
    // The literals are split after \xB0 because a hexadecimal escape takes in every hex digit that
    // follows, and the 2 of the disk number would become part of it.
    EXPECT_EQ(
        t.prompts.events,
        (Lines{"file: Sto espandendo: " + disk1.string() + "tavoedit in: " + L + "tavoedit",
               "file: Sto espandendo: " + disk1.string() + "guida.kvx in: " + L + "guida.kvx",
               "disk: " + disk1.string() +
                   " | Inserisci il disco n\xB0"
                   "2 oppure il "
                   "corrispondente path.",
               "file: Sto espandendo: " + disk2.string() + "/corso.kvx in: " + L + "docs/corso.kvx",
               "disk: " + disk2.string() + "/ | Non trovo il file " + disk2.string() +
                   "/LEGGIMI.TXT\r\nInserisci il disco n\xB0"
                   "2 oppure il corrispondente path.",
               "file: Sto espandendo: " + disk3.string() + "/leggimi.txt in: " + L +
                   "leggimi.txt"}));
    // The gauge moves in steps of ten whatever the number of files, then jumps to 100 at the end.
    EXPECT_EQ(t.prompts.gauges, (std::vector<int>{0, 10, 20, 30, 100}));
    EXPECT_EQ(t.prompts.busyStarts, 4);
    EXPECT_FALSE(t.prompts.busy);
    // Comparing inside EXPECT_TRUE keeps a failure from printing some 40000 bytes, which EXPECT_EQ
    // would do.
    EXPECT_TRUE(FileBytes(L + "TAVOEDIT") == editor);
    EXPECT_TRUE(FileBytes(L + "tavord") == editor);
    EXPECT_TRUE(FileBytes(L + "GUIDA.KVX") == guide);
    EXPECT_TRUE(FileBytes(L + "DOCS/CORSO.KVX") == course);
    EXPECT_EQ(FileBytes(L + "LEGGIMI.TXT"), "plain text, not compressed");
    // The document in the DOCS sub-folder gets no item, and neither does the text file; only
    // GUIDA.KVX, directly in the work folder, is registered.
    EXPECT_EQ(t.platform.transcript,
              (Lines{CreateGroupCommand("TAVO"), Add(L + "tavord", "TAVOrd"),
                     Add(L + "TAVOEDIT", "TAVO"), Add(L + "GUIDA.KVX", "guida.kvx")}));
}

TEST(Install, LeavingFromTheDiskPromptStopsEverything) {
    Install t;
    t.EditorDisk({"altro.kvx"});
    // An empty optional stands for leaving the prompt, where a string would name another path.
    t.prompts.disks = {std::nullopt};
    InstallOutcome out = t.Run();
    EXPECT_EQ(out.end, InstallEnd::Stopped);
    ASSERT_EQ(t.prompts.shown.size(), 1u);
    // rfind starting at 0 can match at the very beginning and nowhere else, so this tests how the
    // text starts and leaves its ending open.
    EXPECT_EQ(t.prompts.shown[0].rfind(
                  "disk: " + t.source + " | Non trovo il file " + t.source + "ALTRO.KVX", 0),
              0u);
    EXPECT_TRUE(t.platform.transcript.empty());
    EXPECT_FALSE(fs::exists(WindowsFile("tavoedit.ini")));
    // The reader is made from the editor after the listed files are done, so stopping in the
    // middle of the list must leave none.
    EXPECT_FALSE(fs::exists(fs::path(t.lavoro) / "tavord"));
    EXPECT_FALSE(t.prompts.busy);
    EXPECT_FALSE(t.prompts.gaugeShown);
}

TEST(Install, FromTheInternet) {
    const std::string list = "/tavo/install/lista";
    struct Row {
        const char* what;
        std::string listText;
        std::map<std::string, RecordingPlatform::Answer> files;
        std::deque<int> answers;
        InstallEnd end;
        std::function<Lines(const std::string& L)> shown;
        std::function<void(Install&)> arrange;
        std::function<void(Install&, const InstallOutcome&)> check;
    };
    auto ok = [](std::string body) { return RecordingPlatform::Answer{200, std::move(body)}; };
    Row rows[] = {
        {"a list of three lines, one in a sub-folder",
         "TAVOedit 1.0 del 3 marzo\r\ntavoedit\r\nsub/Guida.kvx\r\n",
         {{"/tavo/install/tavoedit", ok("editor")}, {"/tavo/install/Guida.kvx", ok("guide")}},
         {},
         InstallEnd::Installed,
         [](auto&) { return Lines{}; },
         nullptr,
         [](Install& t, const InstallOutcome& out) {
             const std::string L = t.lavoro;
             EXPECT_EQ(t.platform.host, "inst.example");
             EXPECT_EQ(t.platform.port, 8080);
             // The first line of the list is the version text and is not requested. For
             // sub/Guida.kvx the server is asked for Guida.kvx directly under the install path, in
             // the list's own case, while the local copy goes to SUB/GUIDA.KVX.
             EXPECT_EQ(t.platform.requests,
                       (Lines{"TEXT /tavo/install/lista",
                              "GET /tavo/install/tavoedit -> " + L + "TAVOEDIT",
                              "GET /tavo/install/Guida.kvx -> " + L + "SUB/GUIDA.KVX"}));
             EXPECT_EQ(t.prompts.versionText, "TAVOedit 1.0 del 3 marzo");
             EXPECT_EQ(t.prompts.gauges, (std::vector<int>{100, 100, 100}));
             EXPECT_EQ(t.prompts.fileTexts[0], "Sto scaricando  remoto:///tavo/install/tavoedit"
                                               "  su  " +
                                                   L + "TAVOEDIT");
             EXPECT_TRUE(fs::is_directory(L + "SUB"));
             EXPECT_EQ(FileBytes(L + "SUB/GUIDA.KVX"), "guide");
             EXPECT_EQ(FileBytes(L + "tavord"), "editor");
             EXPECT_EQ(out.launch.Text(), L + "TAVOEDIT");
             // As with a disk, the document in a sub-folder is installed without getting an item.
             EXPECT_EQ(t.platform.transcript,
                       (Lines{CreateGroupCommand("TAVO"), Add(L + "tavord", "TAVOrd"),
                              Add(L + "TAVOEDIT", "TAVO")}));
         }},
        {"the list is not found",
         "",
         {},
         {},
         InstallEnd::Failed,
         [](auto&) {
             return Lines{"info: Non trovo la lista dei file da installare\r"
                          "Controlla i parametri del collegamento."};
         },
         [](Install& t) { t.platform.files.erase("/tavo/install/lista"); },
         [](Install& t, const InstallOutcome&) {
             EXPECT_TRUE(t.platform.transcript.empty());
             EXPECT_FALSE(fs::exists(WindowsFile("tavoedit.ini")));
         }},
        {"files that failed or reach outside are asked about, and Yes goes on",
         "v\r\ntavoedit\r\nmissing.kvx\r\n..\\evil.kvx\r\n\r\nC:\\x.kvx\r\n",
         {{"/tavo/install/tavoedit", ok("editor")}},
         {IDYES},
         InstallEnd::Installed,
         [](auto&) {
             // The blank line in the list is passed over and doesn't end it, since C:\x.kvx after
             // it is still reported. Names appear with the server path in front, spelt as in the
             // list.
             return Lines{"ask: Sono stati rilevati dei problemi nell'\r\ninstallazione di "
                          "/tavo/install/missing.kvx, /tavo/install/..\\evil.kvx, "
                          "/tavo/install/C:\\x.kvx\r\nPotrebbe essere possibile proseguire.\r\n"
                          "Vuoi continuare?"};
         },
         nullptr,
         [](Install& t, const InstallOutcome&) {
             // The two names that reach outside the work folder are refused before any request is
             // sent for them.
             EXPECT_EQ(t.platform.requests.size(), 3u); // the list, tavoedit, missing.kvx
             EXPECT_FALSE(t.platform.transcript.empty());
         }},
        {"a failed file and No stops before the registration",
         "v\r\nmissing.kvx\r\n",
         {},
         {IDNO},
         InstallEnd::Declined,
         [](auto&) {
             return Lines{"ask: Sono stati rilevati dei problemi nell'\r\ninstallazione di "
                          "/tavo/install/missing.kvx\r\nPotrebbe essere possibile proseguire.\r\n"
                          "Vuoi continuare?"};
         },
         nullptr,
         [](Install& t, const InstallOutcome&) { EXPECT_TRUE(t.platform.transcript.empty()); }},
        {"the imaging library is there and is kept",
         "v\r\ntavoedit\r\nsky16v3c.dll\r\n",
         {{"/tavo/install/tavoedit", ok("editor")}, {"/tavo/install/sky16v3c.dll", ok("new")}},
         {IDNO},
         InstallEnd::Installed,
         [](auto&) { return Lines{"ask: SKY16V3C.DLL esiste. Sostituisco?"}; },
         [](Install& t) { Write(t.env.windir() / "sky16v3c.dll", "old"); },
         [](Install& t, const InstallOutcome&) {
             EXPECT_EQ(FileBytes(t.env.windir() / "sky16v3c.dll"), "old");
             // The list and tavoedit make two requests: the question comes before the download, so
             // a library that is kept is not fetched.
             EXPECT_EQ(t.platform.requests.size(), 2u);
         }},
        {"a transfer that raises an error",
         "v\r\ntavoedit\r\n",
         {},
         {},
         InstallEnd::Failed,
         [](auto&) { return Lines{"info: Problemi nell'installazione!"}; },
         [](Install& t) {
             t.platform.onRequest = [](const std::string& path) {
                 // The list itself is let through so that the error comes while a file is being
                 // fetched. The exception must not leave the procedure; it becomes a failed
                 // outcome with a general message.
                 if (path != "/tavo/install/lista") throw std::runtime_error("socket");
             };
         },
         [](Install& t, const InstallOutcome&) { EXPECT_TRUE(t.platform.transcript.empty()); }},
        {"the CD-ROM tick of the disk page leaves the documents in the work folder",
         "v\r\ntavoedit\r\nguida.kvx\r\n",
         {{"/tavo/install/tavoedit", ok("editor")}, {"/tavo/install/guida.kvx", ok("guide")}},
         {},
         InstallEnd::Installed,
         [](auto&) { return Lines{}; },
         [](Install& t) {
             t.values.CBcdrom = true;
             t.values.SEInstPorta.reset(); // unreadable: port 80
         },
         [](Install& t, const InstallOutcome&) {
             EXPECT_EQ(t.platform.port, 80);
             // The last command is the document's, and it must point at the work folder even with
             // the tick set, since an internet install has no disk to leave documents on.
             EXPECT_EQ(t.platform.transcript.back(), Add(t.lavoro + "GUIDA.KVX", "guida.kvx"));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Install t;
        t.values.RGinst = InstallSource::Internet;
        t.values.EInstServer = "inst.example";
        t.values.SEInstPorta = 8080;
        t.values.EInstPath = "/tavo/install";
        t.platform.files = row.files;
        // Set after the row's files are assigned, which would otherwise wipe it out, and before
        // arrange, which erases it in the row about the missing list.
        t.platform.files[list] = {200, row.listText};
        t.prompts.answers = row.answers;
        // Rows without preparation hold an empty function, and calling one would throw.
        if (row.arrange) row.arrange(t);
        InstallOutcome out = t.Run();
        EXPECT_EQ(out.end, row.end);
        EXPECT_EQ(t.prompts.shown, row.shown(t.lavoro));
        row.check(t, out);
    }
}

TEST(Install, EveryFailedFileIsNamedAsFarAsTheQuestionHasRoom) {
    Install t;
    t.values.RGinst = InstallSource::Internet;
    // The path ends in a slash here and not in the test above; the names expected below must still
    // have a single one.
    t.values.EInstPath = "/tavo/install/";
    std::string listText = "v\r\n";
    // None of the twelve is served, so all of them fail. Ten full names take 28 characters and two
    // take 29, and with eleven separators of two that makes 360, more than the 255 the question
    // may hold.
    for (int i = 0; i < 12; ++i) listText += "documento" + std::to_string(i) + ".kvx\r\n";
    t.platform.files["/tavo/install/lista"] = {200, listText};
    t.prompts.answers = {IDNO};
    EXPECT_EQ(t.Run().end, InstallEnd::Declined);
    ASSERT_EQ(t.prompts.shown.size(), 1u);
    const std::string& q = t.prompts.shown[0];
    EXPECT_LE(q.size() - 5, 255u); // "ask: " and the box's text
    EXPECT_NE(q.find("installazione di /tavo/install/documento0.kvx, /tavo/install/documento1.kvx"),
              std::string::npos);
    // The list of names is cut short with dots, while the question after it has to remain whole.
    EXPECT_NE(q.find(", ...\r\nPotrebbe essere possibile proseguire.\r\nVuoi continuare?"),
              std::string::npos);
}

} // namespace
} // namespace tavo
