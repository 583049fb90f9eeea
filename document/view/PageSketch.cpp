// A plain drawing of a laid-out page, line by line from the layout's x positions.
#include "document/view/PageSketch.h"

#include "document/CommonServices.h"
#include "document/EditorEngine.h"
#include "document/EntityTable.h"
#include "document/ObjectRef.h"
#include "document/Records.h"
#include "document/view/QtTextMeasurer.h"
#include "platform/Text.h"

#include <algorithm>
#include <string>

namespace tavo {

QColor FromColorRef(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

namespace {

struct RunState {
    FontKey key;
    uint32_t color = 0;
};

void ApplyTag(RunState& s, const char* t, int len, const EditorEngine& e) {
    auto defaults = [&] {
        s.key = FontKey{};
        s.color = e.PageTextColor();
    };
    if (t[1] == '$' && len == 11) {
        int32_t index = 0;
        uint8_t kind = 0;
        DecodeObjectRef(t + 1, index, kind);
        if (kind <= 3 || kind == 7) {
            s.key.style |= StyleUnderline;
            s.color = e.PageLinkColor();
        } else if (kind == 8) {
            defaults();
        }
        return;
    }
    const std::string tag(t + 1, t + len);
    auto starts = [&](const char* p) { return tag.rfind(p, 0) == 0; };
    if (starts("%")) {
        s.key.style &= ~StyleUnderline;
        s.color = e.PageTextColor();
    } else if (starts("/B")) s.key.style &= ~StyleBold;
    else if (starts("/I")) s.key.style &= ~StyleItalic;
    else if (starts("/P") || starts("/TT")) s.key.fixed = false;
    else if (starts("B>")) s.key.style |= StyleBold;
    else if (starts("I>")) s.key.style |= StyleItalic;
    else if (starts("PRE") || starts("TT")) s.key.fixed = true;
    else if (starts("TF") || starts("TE")) defaults();
    else if (starts("FONT SIZE=") && len > 11 && t[11] >= '1' && t[11] <= '7')
        s.key.size = static_cast<uint8_t>(t[11] - '1');
    else if (starts("FONT COLOR=#") && len > 19)
        s.color = ParseHtmlColor(std::string_view(t + 13, 6));
}

} // namespace

void SketchPage(QPainter& p, const EditorEngine& e, QtTextMeasurer& measurer, const QRect& area) {
    const uint32_t back =
        e.PageRecord ? static_cast<uint32_t>(e.PageRecord->BackColor) : 0x00C0C0C0u;
    p.fillRect(area, FromColorRef(back));

    // Table and cell boxes: cells sunken, a table's own box (corners exchanged) raised.
    for (int i = e.BoxCount - 1; i >= 0; --i) {
        const TCellBox& b = e.BoxList[i];
        int32_t bottom = b.Bottom;
        for (int n = b.Next, guard = 0; n > 0 && n < e.BoxCount && guard < BoxListSize;
             n = e.BoxList[n].Next, ++guard)
            bottom = e.BoxList[n].Bottom;
        const bool table = b.Bottom < b.Top;
        const int left = std::min(b.Left, b.Right), right = std::max(b.Left, b.Right);
        const int top = table ? b.Bottom : b.Top, bot = table ? b.Top : bottom;
        if (b.Background >= 0 && (b.Background >> 24) == 0)
            p.fillRect(QRect(QPoint(left, top), QPoint(right, bot)),
                       FromColorRef(static_cast<uint32_t>(b.Background)));
        if (b.Border == 0 && e.Setup.Editing != 1) continue;
        p.setPen(QPen(table ? Qt::white : Qt::black, 1, b.Border ? Qt::SolidLine : Qt::DotLine));
        p.drawLine(left, bot, left, top);
        p.drawLine(left, top, right, top);
        p.setPen(QPen(table ? Qt::black : Qt::white, 1, b.Border ? Qt::SolidLine : Qt::DotLine));
        p.drawLine(right, top, right, bot);
        p.drawLine(right, bot, left, bot);
    }

    const TLineTable& lines = *e.Lines;
    for (int l = 0; l <= lines.LastLine; ++l) {
        const TLineRecord& line = lines.Lines[l];
        if (line.Bottom < area.top()) continue;
        if (line.Top > area.bottom()) break;
        RunState s;
        s.key = FontKey{line.Style, line.Face != 0, line.Size};
        s.color = line.Color;
        const int baseline = line.Top + line.Ascent;
        int i = line.FirstChar + 1;
        while (static_cast<unsigned char>(e.Text[i]) >= 32) {
            const char c = e.Text[i];
            if (c == '<') {
                int len = 1;
                while (e.Text[i + len] && e.Text[i + len] != '>' &&
                       static_cast<unsigned char>(e.Text[i + len]) >= 32)
                    ++len;
                if (e.Text[i + len] == '>') ++len;
                if (len >= 4 && (e.Text[i + 1] == 'H') && e.Text[i + 2] == 'R') {
                    p.setPen(FromColorRef(s.color));
                    p.drawRect(e.XPos[i], baseline - 2,
                               std::max(line.Left + line.Width - e.XPos[i], 0), 4);
                }
                ApplyTag(s, e.Text + i, len, e);
                i += len;
                continue;
            }
            // Each character at its own laid-out x: the layout's positions are the truth.
            p.setFont(measurer.Font(s.key));
            p.setPen(FromColorRef(s.color));
            if (c == '&') {
                int len = 1;
                const char ch = static_cast<char>(DecodeEntity(e.Text + i, len));
                p.drawText(e.XPos[i], baseline, ToQString(std::string_view(&ch, 1)));
                i += std::max(len, 1);
                continue;
            }
            for (; static_cast<unsigned char>(e.Text[i]) >= 32 && e.Text[i] != '<' &&
                   e.Text[i] != '&';
                 ++i)
                if (e.Text[i] != ' ' || (s.key.style & StyleUnderline))
                    p.drawText(e.XPos[i], baseline, ToQString(std::string_view(e.Text + i, 1)));
        }
    }
}

} // namespace tavo
