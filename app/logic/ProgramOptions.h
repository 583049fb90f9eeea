// The rules of the program options dialog that are not its widgets: the values it shows,
// preset from the program's state, what OK makes of them, and the font sizes kept ascending.
#pragma once

#include "document/ProgramSettings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tavo {

// The save reminder of the main window: its timer on or off, its period in minutes and
// the minutes counted since the last question.
struct SaveReminder {
    bool enabled = false;
    int16_t minutes = 15;
    int16_t count = 0;
};

// Ranges of the dialog's number boxes.
constexpr int MinImageCache = 4;
constexpr int MaxImageCache = 200;
constexpr int MinFontSize = 6;
constexpr int MaxFontSize = 50;
constexpr int MinReminderBox = 4;
constexpr int MaxReminderBox = 50;
constexpr int MaxPort = 65535;
// Lengths of the edits: paths and addresses, the user name, the passwords.
constexpr int MaxOptionsPath = 127;
// The work folder's box: a whole path of the file system.
constexpr int MaxWorkFolderText = 4096;
constexpr int MaxOldPassword = 79;
constexpr int MaxNewPassword = 16;
constexpr int MinNewPassword = 5;
constexpr size_t MaxSessionPassword = 40;

// The font sizes "&Default" puts back: the last one is 24 here, not the settings' 28.
inline constexpr FontSizes OptionsDefaultFontSizes = {6, 8, 10, 12, 16, 20, 24};
// The fallbacks of a number box whose text is no number.
constexpr int16_t UnreadableImageCache = 10;

// What the dialog's controls hold. A number box whose text is no number holds nothing.
struct ProgramOptionsForm {
    // "Generali"
    bool NonCaricareIm60 = false;
    std::optional<int> NumImageCache;
    std::string LavoroPath;
    std::array<std::optional<int>, FontSizeCount> FontSizes; // Edit0..Edit5, then Edit6
    // "Editor"
    bool ReminderOn = false;
    std::optional<int> ReminderMinutes;
    bool FastRedraw = false;
    bool AutoRicLink = false;
    bool Sugg = false;
    bool DbTest = false;
    bool Browse = false;
    std::string HcpPath;
    // "Programmi di estensione": rows 1..40; row 0 is the heading.
    std::array<ExtensionRow, ExtensionRows + 1> Extensions;
    // "Sistema TAVOupload"
    std::string Server;
    int Porta = 80;
    std::string Utente;
    std::string TavoBaseDir;
    std::string TavoBaseDir2;
};

// Every control as the program's state has it (the reminder and DbTest too, so that OK
// without a change changes nothing).
ProgramOptionsForm PresetProgramOptions(const TProgramSettings& settings,
                                        const SaveReminder& reminder);

// OK: the settings and the reminder from the controls. The work folder and the upload
// folders get their final separators, the reminder's period is kept within 1..60 and
// its count starts again.
void ApplyProgramOptions(const ProgramOptionsForm& form, TProgramSettings& settings,
                         SaveReminder& reminder);

// Whether the work folder typed in the dialog may be taken: a folder that names no
// absolute folder here would leave documents without their extracted files.
bool IsUsableWorkFolder(const std::string& typed);

// Why a new password is refused, or nothing when it may be sent.
std::optional<std::string> NewPasswordProblem(const std::string& oldPassword,
                                              const std::string& newPassword,
                                              const std::string& repeated);

// The six visible font-size boxes and the seventh, hidden one. Each lies within 6..50 and
// a visible box never goes below its left neighbour nor above its right one, so the
// sizes stay ascending whichever box changes.
class FontSizeRow {
public:
    static constexpr int Visible = 6;

    explicit FontSizeRow(const FontSizes& sizes = DefaultFontSizes) { Reset(sizes); }

    int Value(int box) const { return values_[box]; }
    int Min(int box) const;
    int Max(int box) const;
    FontSizes Values() const;

    // A box set to `value`, held within its bounds; the value it took.
    int Set(int box, int value);
    // The spin button: the larger sizes move further, the largest box first going up
    // and the smallest first going down, so no box is held back by a neighbour that
    // has yet to move.
    void SpinUp();
    void SpinDown();
    // All boxes at once: each held within 6..50 and not below the box on its left.
    void Reset(const FontSizes& sizes);

private:
    std::array<int, FontSizeCount> values_{};
};

} // namespace tavo
