// The five message routines and the sink they report to.
#include "document/Messages.h"

#include <cstdio>

namespace tavo {

// Shows messages and questions through one replaceable sink, or on standard error while none is
// installed. The helpers at the end choose the kind and title and go through ShowMessage, which
// trims the text and returns the sink's answer or a fixed one. The sink is kept as a bare pointer,
// so it must stay alive until another, or null, replaces it.
const char* const TitleInfo = "TAVOtool-KR: informazione";
const char* const TitleWarning = "TAVOtool-KR: attenzione";
const char* const TitleError = "TAVOtool-KR: errore";
const char* const NotAvailableYetMessage = "Funzione non ancora disponibile.";
const char* const ResourcesMessage =
    "Le risorse a 16bit sono finite.\rSalva ed esci.\rSarebbe buona cosa usare la versione 32bit.";

namespace {

MessageSink* g_sink = nullptr;
std::string g_programName = "TAVOedit";

int FallbackShow(MessageKind kind, const std::string& title, const std::string& text) {
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
    switch (kind) {
    case MessageKind::YesNo: return IDNO;
    case MessageKind::YesNoCancel: return IDCANCEL;
    default: return IDOK;
    }
}

} // namespace

// Passing the returned pointer to a later call restores the former sink; null goes back to
// standard error.
MessageSink* SetMessageSink(MessageSink* sink) {
    MessageSink* old = g_sink;
    g_sink = sink;
    return old;
}

MessageSink* CurrentMessageSink() { return g_sink; }

const std::string& ProgramName() { return g_programName; }
// Keeps at most ten characters, just enough for "TAVOreader". Questions read the name at each
// call, so a change shows from the next one on.
void SetProgramName(std::string_view name) { g_programName = std::string(name.substr(0, 10)); }

std::string BoxText(std::string_view text) {
    text = text.substr(0, 255);
    auto nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    return std::string(text);
}

int ShowMessage(MessageKind kind, std::string_view title, std::string_view text, bool taskModal) {
    std::string t = BoxText(text);
    std::string ti(title);
    // Only the text has been cut; the title goes whole, and taskModal matters only to a sink.
    if (g_sink) return g_sink->Show(kind, ti, t, taskModal);
    return FallbackShow(kind, ti, t);
}

void ShowInfo(std::string_view text) { ShowMessage(MessageKind::Info, TitleInfo, text, true); }
void ShowWarning(std::string_view text) {
    ShowMessage(MessageKind::Warning, TitleWarning, text, true);
}
void ShowError(std::string_view text) { ShowMessage(MessageKind::Error, TitleError, text, true); }
int AskYesNo(std::string_view text) {
    return ShowMessage(MessageKind::YesNo, g_programName, text, true);
}
int AskYesNoCancel(std::string_view text) {
    return ShowMessage(MessageKind::YesNoCancel, g_programName, text, true);
}

} // namespace tavo
