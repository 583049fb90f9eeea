// The export command of the print and export dialog: the chosen pages written as RTF
// (plain or as help-source topics with their help project), as text or as HTML pages,
// into one file or one file a page, and the help compiler run on request.
#pragma once

#include "convert/RtfExport.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

class FileOutput;
class HtmlExporter;

// The item index of the dialog's export type list.
enum TExportType : uint8_t {
    RtfDocument = 0,
    RtfHelpSource = 1,
    PlainText = 2,
    ParagraphText = 3,
    HtmlPages = 4,
};
constexpr int ExportTypeCount = 5;

// ".RTF", ".RTF", ".ASC", ".TXT", ".HTM".
extern const std::array<std::string_view, ExportTypeCount> ExportExtensionTable;

inline bool IsRtfExport(TExportType type) { return type == RtfDocument || type == RtfHelpSource; }

// The file of page `page` in an export without "Un solo file": "f_" + the page index +
// the type's extension.
std::string PageExportFileName(int32_t page, TExportType type);

// What the export command was asked for.
struct ExportRequest {
    TExportType Type = RtfDocument;
    bool OneFile = true;
    std::string Folder;      // the destination folder, ending with a separator
    std::string OneFileName; // the file of a one-file export, without its folder
    RtfPaperSettings Paper;
    std::vector<int32_t> Pages; // the selected pages, in list order
};

// The dialog's side of a running export: its gauge and its "Interrompi".
class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    virtual void Progress(int percent) = 0;
    // Asked before every page; true stops the export there.
    virtual bool AbortRequested() = 0;
};

// Writes the pages of one export, file by file (ExportPage and FinishExportFile).
class PageExport {
public:
    explicit PageExport(const ExportRequest& request);
    ~PageExport();
    PageExport(const PageExport&) = delete;
    PageExport& operator=(const PageExport&) = delete;

    // Makes (or empties) `path` for the pages that follow and writes the RTF header
    // into it for the RTF types.
    void StartFile(const std::string& path);
    // Writes page `page`: into the open file, or for HTML into a file of its own.
    void ExportPage(int32_t page);
    // Ends the open file ("}" for the RTF types) and closes it.
    void FinishExportFile();

private:
    const ExportRequest& request_;
    std::unique_ptr<FileOutput> file_;
    std::unique_ptr<ExportBuffer> buffer_;
    std::unique_ptr<HtmlExporter> html_;
    RtfExportContext context_;
};

// Runs the export: every page of the request in turn, the gauge moved after each, until
// the end or an abort; for help sources the help project is written beside the RTF
// file. A file that cannot be written throws ExportWriteError ("Errore in scrittura").
void RunExport(const ExportRequest& request, ExportProgress& progress);

// The help project of a help-source export: its path (the one file's name with the
// extension ".HPJ", in the destination folder) and its text.
std::string HelpProjectPath(const ExportRequest& request);
std::string HelpProjectText(std::string_view rtfFileName);
// The help file the compiler makes of a project: the project's name with ".hlp".
std::string CompiledHelpPath(std::string_view projectPath);

// Starts the help compiler; the program's one is the platform's program start.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Starts `arguments[0]` with the rest as its arguments, without a shell. False when
    // it could not be started.
    virtual bool Start(const std::vector<std::string>& arguments) = 0;
};

// The question after a help-source export: when the user agrees, the help file the
// compiler will write is deleted and the compiler of the setting HcpPath is started on
// the project. A compiler that cannot be started is told with "Errore eseguendo: ".
void OfferHelpCompiler(const std::string& projectPath, ProgramLauncher& launcher);

} // namespace tavo
