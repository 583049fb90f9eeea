// The program group and the document type on the freedesktop desktop, checked by the
// desktop's own tools: desktop-file-validate on every entry, xdg-mime for the default.
#include "installer/DesktopEntries.h"

#include "platform/core/ProfileFile.h"

#include "EnvGuard.h"
#include "InstallEnvironment.h"
#include "Loopback.h"
#include "Tools.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tavo {
namespace {

using namespace tavo::test;
namespace fs = std::filesystem;

// desktop-file-validate's verdict: empty when the entry passes (hints allowed), else its report.
std::string Validate(const fs::path& entry, const fs::path& scratch) {
    fs::path report = scratch / "validate.txt";
    int rc = RunTool({"desktop-file-validate", entry.string()}, "", report.string());
    std::string text = FileBytes(report);
    if (rc == 0 && text.find("error:") == std::string::npos) return "";
    return "exit " + std::to_string(rc) + ": " + text;
}

std::string ToolOutput(const std::vector<std::string>& argv, const fs::path& scratch) {
    fs::path out = scratch / "tool.txt";
    EXPECT_EQ(RunTool(argv, "", out.string()), 0) << argv[0];
    std::string text = FileBytes(out);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// A key's value as the entry holds it (the profile reader would take one pair of quotes off).
std::string EntryLine(const fs::path& entry, const std::string& key) {
    std::ifstream in(entry);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "<none>";
}

class Desktop : public ::testing::Test {
protected:
    Desktop() { unsetenv("XDG_CURRENT_DESKTOP"); }
    InstallEnvironment env;
    EnvGuard desktop_{"XDG_CURRENT_DESKTOP"};
    DesktopFolders folders{env.dataHome(), env.configHome()};
};

TEST_F(Desktop, TheGroupItsItemsAndTheirDeletion) {
    // A work folder with a blank, a quote, '$' and '%' in it: the Exec lines must keep it one
    // argument that nothing expands.
    const std::string work = (env.root / "my \"kvx\" $HOME 100%").string() + "/";
    DesktopProgramGroup group(folders, work + "tavord");
    EXPECT_FALSE(group.Execute(AddItemCommand(work + "tavord", "TAVOrd"))); // no group yet
    ASSERT_TRUE(group.Execute(CreateGroupCommand("TAVO")));
    ASSERT_TRUE(group.Execute(AddItemCommand(work + "tavord", "TAVOrd")));
    ASSERT_TRUE(group.Execute(AddItemCommand(work + "tavoedit", "TAVO")));
    ASSERT_TRUE(group.Execute(AddItemCommand(work + "Corso, parte 1.KVX", "corso, parte 1.kvx")));
    EXPECT_FALSE(group.Execute("[Nonsense(x)]\r\n"));

    const fs::path reader = group.ItemEntry("TAVO", "TAVOrd");
    const fs::path document = group.ItemEntry("TAVO", "corso, parte 1.kvx");
    for (const fs::path& entry :
         {reader, group.ItemEntry("TAVO", "TAVO"), document, group.GroupDirectory("TAVO")}) {
        ASSERT_TRUE(fs::exists(entry)) << entry;
        EXPECT_EQ(Validate(entry, env.root.path()), "") << entry;
    }
    ProfileFile r(reader);
    EXPECT_EQ(r.ReadString("Desktop Entry", "Name", "?"), "TAVOrd");
    EXPECT_EQ(r.ReadString("Desktop Entry", "Categories", "?"), "X-TAVO;");
    EXPECT_EQ(EntryLine(reader, "Exec"), DesktopExecArgument(work + "tavord"));
    EXPECT_EQ(DesktopExecArgument("/a b/\"q\" $x 5%\\z"),
              "\"/a b/\\\\\"q\\\\\" \\\\$x 5%%\\\\\\\\z\"");
    // A document opens with the program the conversation was opened for.
    EXPECT_EQ(EntryLine(document, "Exec"), DesktopExecArgument(work + "tavord") + " " +
                                               DesktopExecArgument(work + "Corso, parte 1.KVX"));
    std::string menu = FileBytes(group.GroupMenu("TAVO"));
    EXPECT_NE(menu.find("<Name>TAVO</Name>"), std::string::npos);
    EXPECT_NE(menu.find("<Category>X-TAVO</Category>"), std::string::npos);
    EXPECT_NE(menu.find("<Directory>tavo-TAVO.directory</Directory>"), std::string::npos);

    EXPECT_TRUE(group.Execute(DeleteItemCommand("TAVO")));
    EXPECT_FALSE(fs::exists(group.ItemEntry("TAVO", "TAVO")));
    EXPECT_FALSE(group.Execute(DeleteItemCommand("TAVO"))); // gone already
    EXPECT_TRUE(fs::exists(reader));
}

TEST_F(Desktop, DocumentsOpenWithTheInstalledProgramByDefault) {
    // Another program the user had associated stays among the associations, after ours.
    fs::create_directories(env.configHome());
    std::ofstream(env.configHome() / "mimeapps.list")
        << "[Added Associations]\napplication/x-kvx=other.desktop;\ntext/plain=vi.desktop;\n";
    const std::string program = (env.root / "kvx" / "TAVOEDIT").string();
    ASSERT_TRUE(RegisterDocumentType(folders, program));

    const fs::path entry = env.dataHome() / "applications" / "tavo-tavoedit.desktop";
    EXPECT_EQ(DocumentTypeEntryName(program), "tavo-tavoedit.desktop");
    EXPECT_EQ(Validate(entry, env.root.path()), "");
    EXPECT_EQ(EntryLine(entry, "Exec"), DesktopExecArgument(program) + " %f");
    EXPECT_EQ(ToolOutput({"xdg-mime", "query", "default", "application/x-kvx"}, env.root.path()),
              "tavo-tavoedit.desktop");
    // The type is in the user's MIME database, found by the name's extension.
    EXPECT_NE(FileBytes(env.dataHome() / "mime" / "globs2").find(":application/x-kvx:*.kvx"),
              std::string::npos);
    ProfileFile apps(env.configHome() / "mimeapps.list");
    EXPECT_EQ(apps.ReadString("Added Associations", "application/x-kvx", "?"),
              "tavo-tavoedit.desktop;other.desktop;");
    EXPECT_EQ(apps.ReadString("Added Associations", "text/plain", "?"), "vi.desktop;");
}

} // namespace
} // namespace tavo
