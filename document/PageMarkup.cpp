// Page markup: the tag texts the editor's format commands insert.
#include "document/PageMarkup.h"

namespace tavo {

const char FormatTagTable[FormatTagCount][FormatTagSlot] = {
    "dummy",
    "FONT SIZE=1>",
    "FONT SIZE=2>",
    "FONT SIZE=3>",
    "FONT SIZE=4>",
    "FONT SIZE=5>",
    "FONT SIZE=6>",
    "FONT SIZE=7>",
    "B>",
    "I>",
    "TT>",
    "/B>",
    "/I>",
    "/TT>",
    "UL>",
    "LI>",
    "/UL>",
    "/LI>",
    "DIV ALIGN=LEFT  >",
    "DIV ALIGN=RIGHT >",
    "CENTER          >",
    "BR>\t\t\t\t\t\t\t\t\t\t\t\t\t\t",
    "TR>",
    "TH>",
    "TD>",
    "/TR>",
    "/TH>",
    "/TD>",
    "$",
    "%>",
    "HR>",
    "PRE>",
    "/PRE>",
    "FONT COLOR=#......>",
    "dummy",
};

} // namespace tavo
