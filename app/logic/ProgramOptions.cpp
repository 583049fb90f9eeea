// The program options dialog's rules apart from its widgets.
#include "app/logic/ProgramOptions.h"

#include "document/CommonServices.h"
#include "platform/core/Paths.h"

#include <algorithm>

namespace tavo {

namespace {
// A folder typed in the dialog ends with a separator: the one of this system when it
// has none of either kind.
std::string WithFinalSeparator(std::string folder) {
    // Never cut: without its end, or without the separator, it would name another folder.
    if (!EndsWithSeparator(folder)) folder += '/';
    return folder;
}
} // namespace

// Values are copied without clamping, so the controls receive the settings exactly as they are
// stored.
ProgramOptionsForm PresetProgramOptions(const TProgramSettings& s, const SaveReminder& reminder) {
    ProgramOptionsForm f;
    f.NonCaricareIm60 = s.NonCaricareIm60;
    f.NumImageCache = s.NumImageCache;
    f.LavoroPath = s.LavoroPath;
    for (int i = 0; i < FontSizeCount; ++i) f.FontSizes[i] = s.FontSizeTable[i];
    f.ReminderOn = reminder.enabled;
    f.ReminderMinutes = reminder.minutes;
    f.FastRedraw = s.FastRedraw;
    f.AutoRicLink = s.AutoRicLink;
    f.Sugg = s.Sugg;
    f.DbTest = s.DbTest;
    f.Browse = s.Browse;
    f.HcpPath = s.HcpPath;
    f.Extensions = s.Extensions;
    f.Server = s.Server;
    f.Porta = s.Porta;
    f.Utente = s.Utente;
    f.TavoBaseDir = s.TavoBaseDir;
    f.TavoBaseDir2 = s.TavoBaseDir2;
    return f;
}

// No path is refused here: IsUsableWorkFolder makes that test, and it belongs before this call.
void ApplyProgramOptions(const ProgramOptionsForm& f, TProgramSettings& s, SaveReminder& reminder) {
    // Starting at 1 leaves the heading row of the settings untouched.
    for (int i = 1; i <= ExtensionRows; ++i) s.Extensions[i] = f.Extensions[i];

    s.LavoroPath = WithFinalSeparator(f.LavoroPath);
    s.HcpPath = f.HcpPath.substr(0, MaxOptionsPath);
    s.NonCaricareIm60 = f.NonCaricareIm60;
    s.Browse = f.Browse;
    s.Sugg = f.Sugg;
    s.FastRedraw = f.FastRedraw;
    s.AutoRicLink = f.AutoRicLink;
    s.DbTest = f.DbTest;
    // A box without a number gives 10 here, while the reminder's period below keeps its old value
    // in that case.
    s.NumImageCache =
        f.NumImageCache ? static_cast<int16_t>(*f.NumImageCache) : UnreadableImageCache;

    // All or nothing: one unreadable box puts back all the defaults. A single default among typed
    // sizes could break the ascending order, as in 20, 22, 10.
    const bool readable =
        std::all_of(f.FontSizes.begin(), f.FontSizes.end(), [](auto& v) { return v.has_value(); });
    for (int i = 0; i < FontSizeCount; ++i)
        s.FontSizeTable[i] =
            readable ? static_cast<int16_t>(*f.FontSizes[i]) : OptionsDefaultFontSizes[i];

    // The user name is not among them: it follows its edits as they are typed.
    s.Server = f.Server.substr(0, MaxOptionsPath);
    s.Porta = std::clamp(f.Porta, 0, MaxPort);
    s.TavoBaseDir = f.TavoBaseDir;
    EnsureTrailingSlash(s.TavoBaseDir, MaxOptionsPath);
    s.TavoBaseDir2 = f.TavoBaseDir2;
    EnsureTrailingSlash(s.TavoBaseDir2, MaxOptionsPath);

    reminder.enabled = f.ReminderOn;
    // A typed 0 becomes 1 and 90 becomes 60; without a number the earlier period stays.
    if (f.ReminderMinutes)
        reminder.minutes = static_cast<int16_t>(std::clamp(*f.ReminderMinutes, 1, 60));
    reminder.count = 0;
}

// The separator is added before the test, so the path judged is the one ApplyProgramOptions would
// store.
bool IsUsableWorkFolder(const std::string& typed) {
    // Empty, it would become the root folder once it has its separator.
    return !typed.empty() && IsAbsoluteWorkFolder(WithFinalSeparator(typed));
}

// The checks run in order and the first that fails gives the message. The comparison with the old
// password therefore comes only once both new entries agree.
std::optional<std::string> NewPasswordProblem(const std::string& oldPassword,
                                              const std::string& newPassword,
                                              const std::string& repeated) {
    if (newPassword.size() < MinNewPassword) return std::string("Troppo corta!");
    if (newPassword != repeated)
        return std::string("Ricontrolla quanto hai scritto, la password nelle\r"
                           "due caselle \xE8 diversa!");
    if (oldPassword == newPassword)
        return std::string("Ricontrolla quanto hai scritto, la password \xE8\r"
                           "uguale a quella vecchia!");
    return std::nullopt;
}

// The limit is the left neighbour's present value, so it moves as that box changes. The first box
// and the hidden one have only the fixed minimum.
int FontSizeRow::Min(int box) const {
    if (box >= 1 && box < Visible) return std::max(MinFontSize, values_[box - 1]);
    return MinFontSize;
}

// The last visible box stops at 50 whatever the hidden one holds.
int FontSizeRow::Max(int box) const {
    if (box >= 0 && box < Visible - 1) return std::min(MaxFontSize, values_[box + 1]);
    return MaxFontSize;
}

FontSizes FontSizeRow::Values() const {
    FontSizes sizes{};
    for (int i = 0; i < FontSizeCount; ++i) sizes[i] = static_cast<int16_t>(values_[i]);
    return sizes;
}

int FontSizeRow::Set(int box, int value) {
    // std::clamp needs a low limit no greater than the high one. If the neighbours were 12 and 10,
    // the inner max would raise the high limit to 12 and the box would take 12.
    values_[box] = std::clamp(value, Min(box), std::max(Min(box), Max(box)));
    return values_[box];
}

namespace {
// How far the spin button moves each visible box.
constexpr int SpinSteps[FontSizeRow::Visible] = {1, 1, 2, 2, 3, 3};
} // namespace

// From 6, 8, 10, 12, 16, 20 one step gives 7, 9, 12, 14, 19, 23. The hidden box does not move.
void FontSizeRow::SpinUp() {
    for (int box = Visible - 1; box >= 0; --box) Set(box, values_[box] + SpinSteps[box]);
}

// From 6, 8, 10, 12, 16, 20 one step gives 6, 7, 8, 10, 13, 17: the first box is already at the
// minimum and stays.
void FontSizeRow::SpinDown() {
    for (int box = 0; box < Visible; ++box) Set(box, values_[box] - SpinSteps[box]);
}

// Goes from left to right, so the left neighbour already has its new value. Max is not used,
// because the right neighbour still holds its old one. Sizes starting 12, 8, 10 become 12, 12, 12.
void FontSizeRow::Reset(const FontSizes& sizes) {
    for (int box = 0; box < FontSizeCount; ++box) {
        const int low =
            box >= 1 && box < Visible ? std::max(MinFontSize, values_[box - 1]) : MinFontSize;
        values_[box] = std::clamp<int>(sizes[box], low, MaxFontSize);
    }
}

} // namespace tavo
