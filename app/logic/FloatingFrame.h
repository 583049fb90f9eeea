// The floating frame dialog without its widgets: the form's values, read from a frame
// record and written back to one with their defaults, and the pages it may not show.
#pragma once

#include "document/CommonServices.h"
#include "document/ObjectRef.h"

#include <cstdint>
#include <string>

namespace tavo {

struct TFormFieldRecord;

// "Errore! Questo non è un frame!"
extern const char* const NotAFrameMessage;
// "Occorre scegliere una pagina di testo, diversa\rda quella chiamante. ..."
extern const char* const ChooseAnotherPageMessage;
// "Il frame mostra una pagina che lo contiene!"
extern const char* const FrameShowsItselfMessage;

// What the controls of the dialog hold; sizes and margins as typed.
struct FloatingFrameForm {
    bool percent = false;      // CBperc: sizes in percent
    bool commandsMain = true;  // CheckBox1: links command the main window
    std::string width = "100"; // Ewi
    std::string height = "100";
    std::string marginHeight = "2"; // SEmargH
    std::string marginWidth = "2";
    int scroll = 1;      // RScroll: 1 with scroll bars
    ColorRef border = 0; // BBorderCol
    int32_t shownPage = -1;
};

class FloatingFrame {
public:
    static constexpr int MinSize = 10, MaxSize = 2000, DefaultSize = 100;
    static constexpr int MaxMargin = 40, DefaultMargin = 2;

    void PrepareNewFloatingFrame() { FloatIndex = -1; }
    void SetFloatingFrameIndex(int32_t index) { FloatIndex = index; }

    // The form's values as the dialog opens: for a new frame the defaults showing the
    // first page; for a stored frame its record. False, after the message, when the
    // record is not a floating frame: the dialog then closes without touching it.
    bool Open(FloatingFrameForm& form);

    enum class Outcome { Stored, NoPage, ShowsItself, NoRecord };
    // OK: the checks, then the record (a new one taken for a new frame) and FloatRef.
    // Anything but Stored has shown its message and changed nothing.
    Outcome Ok(const FloatingFrameForm& form);

    int32_t FloatIndex = -1;
    int32_t CallingPage = -1;
    ObjectRef FloatRef = 0;

private:
    static void WriteRecord(TFormFieldRecord& r, const FloatingFrameForm& form,
                            int32_t callingPage);
};

} // namespace tavo
