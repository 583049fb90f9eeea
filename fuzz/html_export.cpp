// Fuzz target: the HTML exporter's walk over a page as a document brings it.
//
// The input's first 16 bytes fill the records the page can name (a table's rows, columns,
// alignments and widths, a form field's subtype and flags, a button's and a form start's
// subtypes, the page's colours); the rest splits at its first NUL into the page text and a
// block (the field's option list or text). Every page is written as HTML into memory: the
// walk must stay inside the text and the stacks, and the output hold no NUL and end as a page
// ends.
#include "SilentMessages.h"
#include "convert/ExportOutput.h"
#include "convert/HtmlExport.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"

#include <cstdint>
#include <cstring>
#include <string>

using namespace tavo;

namespace {

uint8_t At(const uint8_t* data, size_t size, size_t i) { return i < size ? data[i] : 0; }

void Check(const std::string& html) {
    if (html.find('\0') != std::string::npos) __builtin_trap();
    static const std::string end = "\r\n</BODY></HTML>\r\n";
    if (html.size() < end.size() || html.compare(html.size() - end.size(), end.size(), end) != 0)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        test::SilenceMessages();
        return ObjectStore.AllocateArrays();
    }();
    if (!ready) return 0;
    ResetDocument();
    auto b = [&](size_t i) { return At(data, size, i); };

    const int32_t table = AllocObjectSlot(tabellaHtml);
    TTableRecord& t = ObjectStore.Table(table);
    t.Status = 2;
    t.Rows = b(0);
    t.Columns = b(1);
    t.HAlign = b(2);
    t.VAlign = b(3);
    for (size_t c = 0; c < t.ColumnWidths.size(); ++c) t.ColumnWidths[c] = uint8_t(b(4) + c);
    if (b(5) & 1) t.CellColors = std::vector<int32_t>(size_t(b(5)), int32_t(b(6)) << 24);
    t.TableBackground = int32_t(uint32_t(b(7)) << 24);

    const int32_t field = AllocObjectSlot(inputStat);
    TFormFieldRecord& f = ObjectStore.FormField(field);
    f.Subtype = b(8);
    f.ShowValue() = b(9) & 1;
    f.Checked() = b(9) & 2;
    f.Name.assign("n\"<>&x");
    const int32_t button = AllocObjectSlot(bottoneCGI);
    ObjectStore.FormButton(button).Subtype = b(10);
    ObjectStore.FormButton(button).Picture = b(11);
    const int32_t start = AllocObjectSlot(inizioForm);
    ObjectStore.FormStart(start).Subtype = b(12);
    ObjectStore.FormStart(start).SendEnctype = b(13) & 1;
    const int32_t picture = AllocObjectSlot(immagine);
    ObjectStore.Image(picture).Status = 1;
    ObjectStore.Image(picture).VAlign = b(14);
    ObjectStore.Image(picture).SetSourcePath("/nonexistent/picture.gif");

    const size_t textStart = std::min<size_t>(16, size);
    const char* text = reinterpret_cast<const char*>(data) + textStart;
    const size_t rest = size - textStart;
    const size_t textLength = strnlen(text, rest);
    const std::string page(text, textLength);
    if (textLength + 1 < rest)
        f.SetBlockText(std::string(text + textLength + 1, rest - textLength - 1).c_str());

    const int32_t p = AllocObjectSlot(testoHtml);
    TPageRecord& r = ObjectStore.Page(p);
    r.Status = 0;
    r.Title.assign(page.substr(0, 75));
    r.Background = b(15) & 1 ? picture : -1;
    r.SetStoredText(page.substr(0, 32640) + '\0');

    HtmlExporter exporter("/nonexistent/folder/");
    StringOutput out;
    ExportBuffer buffer(out);
    exporter.WriteHtmlPage(buffer, p);
    Check(out.bytes);
    return 0;
}
