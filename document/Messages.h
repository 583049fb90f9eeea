// The system's message and question boxes, behind a sink that the program or a test provides.
#pragma once

#include <string>
#include <string_view>

namespace tavo {

enum class MessageKind { Info, Warning, Error, YesNo, YesNoCancel };

// Results of the boxes, with the values the system uses.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

extern const char* const TitleInfo;    // "TAVOtool-KR: informazione"
extern const char* const TitleWarning; // "TAVOtool-KR: attenzione"
extern const char* const TitleError;   // "TAVOtool-KR: errore"

// Where boxes go. `text` is Windows-1252, already cut at its first NUL; CR and
// CR LF break lines. `taskModal` is false for the server dialogue's own boxes.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual int Show(MessageKind kind, const std::string& title, const std::string& text,
                     bool taskModal) = 0;
};

// Installs the sink and returns the previous one. Without a sink the boxes are
// written to standard error and questions are answered No (Cancel for three buttons).
MessageSink* SetMessageSink(MessageSink* sink);
MessageSink* CurrentMessageSink();

// "TAVOedit", or "TAVOreader" in the reader program: the title of questions.
const std::string& ProgramName();
void SetProgramName(std::string_view name);

// The text as a box shows it: at most 255 characters, up to the first NUL.
std::string BoxText(std::string_view text);

void ShowInfo(std::string_view text);
void ShowWarning(std::string_view text);
void ShowError(std::string_view text);
int AskYesNo(std::string_view text);       // IDYES or IDNO
int AskYesNoCancel(std::string_view text); // IDYES, IDNO or IDCANCEL

// "Le risorse a 16bit sono finite...": a window or a paint that the system could not make.
extern const char* const ResourcesMessage;

// "Funzione non ancora disponibile.": what a command whose part of the program was still
// to come said. Every command is built; the menu and wiring tests check none says it.
extern const char* const NotAvailableYetMessage;

// A box of any kind with an explicit title and modality (the server dialogue's own boxes).
int ShowMessage(MessageKind kind, std::string_view title, std::string_view text, bool taskModal);

} // namespace tavo
