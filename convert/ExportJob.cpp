// The export command.
#include "convert/ExportJob.h"

#include "convert/HtmlExport.h"
#include "convert/TextExport.h"
#include "document/DocumentHeader.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Paths.h"

#include <filesystem>

namespace tavo {

// Writes chosen pages as RTF, text or HTML and, for help sources, adds a project file for the help
// compiler. RunExport drives a PageExport through StartFile, ExportPage and FinishExportFile, once
// around all pages for a single file or around each page otherwise. HTML pages bypass the shared
// buffer and go through their own exporter. The table is indexed by TExportType, so its order must
// follow that enum.
const std::array<std::string_view, ExportTypeCount> ExportExtensionTable = {".RTF", ".RTF", ".ASC",
                                                                            ".TXT", ".HTM"};

std::string PageExportFileName(int32_t page, TExportType type) {
    // Page 12 as PlainText gives "f_12.ASC".
    return "f_" + std::to_string(page) + std::string(ExportExtensionTable[type]);
}

PageExport::PageExport(const ExportRequest& request) : request_(request) {
    // The request is kept by reference and must outlive this object.
    if (request.Type == HtmlPages) html_ = std::make_unique<HtmlExporter>(request.Folder);
}

// Defined here because the header only forward-declares FileOutput and HtmlExporter, and
// unique_ptr needs the complete types to delete them.
PageExport::~PageExport() = default;

void PageExport::StartFile(const std::string& path) {
    // The buffer refers to the file, so it goes before the file is replaced.
    buffer_.reset();
    file_ = std::make_unique<FileOutput>(path);
    buffer_ = std::make_unique<ExportBuffer>(*file_);
    if (IsRtfExport(request_.Type))
        context_ = WriteRtfHeader(*buffer_, request_.Paper, request_.Type == RtfHelpSource);
}

void PageExport::ExportPage(int32_t page) {
    if (request_.Type == HtmlPages) return html_->WriteHtmlPage(page);
    if (!buffer_) return;
    switch (request_.Type) {
    case RtfDocument:
    case RtfHelpSource: WriteRtfPage(*buffer_, page, context_); break;
    case PlainText: WriteTextPage(*buffer_, page, TextExportKind::PlainText); break;
    case ParagraphText: WriteTextPage(*buffer_, page, TextExportKind::ParagraphText); break;
    case HtmlPages: break;
    }
}

void PageExport::FinishExportFile() {
    if (!buffer_) return;
    // The brace closes the RTF group and must enter the buffer before the flush; the buffer is
    // then dropped while its file still exists.
    if (IsRtfExport(request_.Type)) buffer_->Append("}");
    buffer_->Flush();
    buffer_.reset();
    file_->Close();
    file_.reset();
}

void RunExport(const ExportRequest& request, ExportProgress& progress) {
    PageExport files(request);
    const bool pageFiles = !request.OneFile && request.Type != HtmlPages;
    if (request.OneFile) files.StartFile(request.Folder + request.OneFileName);
    const size_t n = request.Pages.size();
    size_t done = 0;
    for (int32_t page : request.Pages) {
        // An abort only leaves the loop: a one-file export is still finished below, and a help
        // source still gets its project.
        if (progress.AbortRequested()) break;
        ++done;
        // Moved before the page is written: three pages give 33, 66 and 100. With no pages the
        // loop never runs, so n is not zero here.
        progress.Progress(int(done * 100 / n));
        if (pageFiles) files.StartFile(request.Folder + PageExportFileName(page, request.Type));
        files.ExportPage(page);
        if (!request.OneFile) files.FinishExportFile();
    }
    if (request.OneFile) files.FinishExportFile();
    if (request.Type != RtfHelpSource) return;
    FileOutput project(HelpProjectPath(request));
    const std::string text = HelpProjectText(request.OneFileName);
    project.Write(text.data(), text.size());
    project.Close();
}

std::string HelpProjectPath(const ExportRequest& request) {
    return request.Folder + ChangeExtension(request.OneFileName, ".HPJ");
}

std::string HelpProjectText(std::string_view rtfFileName) {
    std::string t = "[OPTIONS]\r\nTITLE=" + DocHeader.Title.shown() + "\r\n";
    // The contents topic is the index page, the page the reader's "Sommario" shows.
    const int32_t contents = DocHeader.IndexPage;
    // The index must name an existing page: with 3 pages, 2 passes but 3 or a negative value omits
    // both CONTENTS and CITATION.
    if (contents >= 0 && ObjectStore.Count(testoHtml) > contents) {
        t += "CONTENTS=" + HelpContextId(contents) + "\r\n";
        t += "CITATION=This help file was build with Brenvale TAVOedit\r\n\r\n";
    }
    t += "[FILES]\r\n" + FileNamePart(rtfFileName) + "\r\n";
    t += "[CONFIG]\r\nBROWSEBUTTONS()\r\n";
    return t;
}

std::string CompiledHelpPath(std::string_view projectPath) {
    return ChangeExtension(projectPath, ".hlp");
}

void OfferHelpCompiler(const std::string& projectPath, ProgramLauncher& launcher) {
    const std::string& compiler = ProgramSettings.HcpPath;
    if (AskYesNo("Lancio il compilatore di Help di Windows: \r\n" + compiler + "\r\n" +
                 "per realizzare dal file RTF un help di Windows?") != IDYES)
        return;
    // The compiler names its help file after the project; an old one goes first.
    std::error_code ec;
    const std::string help = CompiledHelpPath(projectPath);
    std::filesystem::remove(ToLocalPath(help), ec);
    // Both spellings are removed, since they are different files where names are case-sensitive.
    std::filesystem::remove(ToLocalPath(ChangeExtension(projectPath, ".HLP")), ec);
    // The project is one argument, whatever its name holds.
    std::vector<std::string> command = SplitCommandLine(compiler);
    command.push_back(projectPath);
    // An empty compiler setting leaves just the project in the list, so fewer than two entries
    // means there is nothing to start.
    if (command.size() < 2 || !launcher.Start(command))
        ShowInfo("Errore eseguendo: " + compiler + " " + projectPath);
}

} // namespace tavo
