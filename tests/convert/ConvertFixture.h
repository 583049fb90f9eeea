// What the conversion tests share: an empty store, recorded boxes, imports from
// text or fixture files, and the report the import fills.
#pragma once

#include "convert/RtfExport.h"
#include "convert/RtfImport.h"
#include "convert/TextExport.h"
#include "document/ObjectStore.h"

#include "ScriptedMessageSink.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tavo::test {

class RecordingReport : public RtfImportReport {
public:
    void PageListed(const std::string& text) override { pages.push_back(text); }
    void KeywordListed(const std::string& keyword) override { keywords.push_back(keyword); }
    void Progress(int32_t pagesDone, int percent) override {
        lastPagesDone = pagesDone;
        percents.push_back(percent);
    }
    void Finished() override { ++finished; }

    std::vector<std::string> pages, keywords;
    std::vector<int> percents;
    int32_t lastPagesDone = 0;
    int finished = 0;
};

class RecordingHost : public RtfImportHost {
public:
    void TurnManagerToPages(int32_t page) override { managerPages.push_back(page); }
    void ShowImportedPage(int32_t page) override { shownPages.push_back(page); }
    ColorRef ToolbarTextColour() const override { return textColour; }
    ColorRef textColour = 0;
    std::vector<int32_t> managerPages, shownPages;
};

inline std::string FixturePath(const std::string& name) {
    return std::string(TAVO_TESTS_DIR) + "/convert/fixtures/" + name;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every used page of the store written as one file, as the export command writes
// them: the RTF header, each page, and the closing brace.
inline std::string ExportRtf(bool helpSource, const RtfPaperSettings& paper = {}) {
    StringOutput out;
    ExportBuffer buffer(out);
    const RtfExportContext context = WriteRtfHeader(buffer, paper, helpSource);
    for (int32_t p = 0; p < ObjectStore.Count(testoHtml); ++p)
        if (ObjectStore.Page(p).Status != 3) WriteRtfPage(buffer, p, context);
    buffer.Append("}");
    buffer.Flush();
    return out.bytes;
}

inline std::string ExportText(TextExportKind kind) {
    StringOutput out;
    ExportBuffer buffer(out);
    for (int32_t p = 0; p < ObjectStore.Count(testoHtml); ++p)
        if (ObjectStore.Page(p).Status != 3) WriteTextPage(buffer, p, kind);
    return out.bytes;
}

// Whether every brace of an RTF text is closed, escaped ones and \'hh aside.
inline bool BracesBalance(const std::string& rtf) {
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') ++i;
        else if (rtf[i] == '{') ++depth;
        else if (rtf[i] == '}' && --depth < 0) return false;
    }
    return depth == 0;
}

// The markup a page holds, up to its NUL.
inline std::string PageText(int32_t page) { return ObjectStore.Page(page).Markup(); }

class ConvertTest : public ::testing::Test {
protected:
    ConvertTest() {
        EXPECT_TRUE(ObjectStore.AllocateArrays());
        ResetDocument();
    }
    ~ConvertTest() override { ResetDocument(); }

    // A user's page, as a new hypertext has one.
    int32_t UserPage(const std::string& title, const std::string& text) {
        const int32_t p = AllocObjectSlot(testoHtml);
        ObjectStore.Page(p).Status = 0;
        ObjectStore.Page(p).Title.assign(title);
        ObjectStore.Page(p).SetStoredText(text + '\0');
        return p;
    }

    void Import(const std::string& rtf, TRtfImportMode mode, const std::string& name = "doc.rtf") {
        RtfImport import(options, &report, &host);
        import.SetFirstPageIndex(ObjectStore.Count(testoHtml));
        MemoryRtfSource source(rtf);
        import.ImportRtf(source, name, mode);
        pageToShow = import.PageToShow();
    }
    void ImportFile(const std::string& path, TRtfImportMode mode) {
        RtfImport import(options, &report, &host);
        import.SetFirstPageIndex(ObjectStore.Count(testoHtml));
        import.ImportRtfFile(path, mode);
        pageToShow = import.PageToShow();
    }

    // An RTF document of a simple word processor around `body`: Arial as font 0,
    // Courier New as font 1.
    static std::string Document(const std::string& body) {
        return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier "
               "New;}}\r\n{\\colortbl;\\red0\\green0\\blue0;}\r\n" +
               body + "}";
    }

    // The text of the one page a plain import of `body` makes.
    std::string PlainPage(const std::string& body) {
        const int32_t first = ObjectStore.Count(testoHtml);
        Import(Document(body), PlainRtfImport);
        EXPECT_EQ(ObjectStore.Count(testoHtml), first + 1) << body;
        if (ObjectStore.Count(testoHtml) <= first) return {};
        return PageText(first);
    }

    // A hypertext worth exporting: formats, entities, RTF's own characters, links to
    // a text page, a popup and a URL, nested lists, a picture, a 3-column table.
    void BuildExportHypertext() {
        const int32_t url = AllocObjectSlot(internetLink);
        ObjectStore.Url(url).Status = 0;
        ObjectStore.Url(url).Url.assign("http://www.example.org/");
        const int32_t picture = AllocObjectSlot(immagine);
        ObjectStore.Image(picture).Status = 1;
        const int32_t table = AllocObjectSlot(tabellaHtml);
        TTableRecord& t = ObjectStore.Table(table);
        t.Status = 2;
        t.Rows = 2;
        t.Columns = 3;
        t.ColumnWidths[0] = 30;
        t.ColumnWidths[1] = 30;
        t.ColumnWidths[2] = 40;
        for (const char* word : {"uno", "due"}) {
            const int32_t k = AllocObjectSlot(keyword);
            ObjectStore.Keyword(k).Keyword.assign(word);
        }
        UserPage("Index & More",
                 "<B>Indice</B> con <I>corsivo</I>, caff&egrave; &amp; {graffe} \\ barra<BR>"
                 "<$00000001>Vai <B>alla</B> tabella<BR>qui<%> e il <$00000002>termine<%> "
                 "oppure il <$01000000>sito<%>.<BR>"
                 "<UL><LI>primo<UL><LI>annidato</UL><LI>secondo</UL>Figura <$05000000> fine.<BR>");
        ObjectStore.Page(0).Keywords[0] = 0;
        ObjectStore.Page(0).Keywords[1] = 1;
        UserPage("Tabella", "Prima<BR><$08000000>a1<TF>b1<TF>c1<TF>a2<TF>b2<TF>c2<TE>Dopo<BR>");
        UserPage("Termine", "Spiegazione del termine.<BR>");
        ObjectStore.Page(2).Status = 1; // a popup window
    }

    ScriptedMessageSink boxes;
    RtfImportOptions options;
    RecordingReport report;
    RecordingHost host;
    int32_t pageToShow = -1;
};

} // namespace tavo::test
