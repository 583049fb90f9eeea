// The program options' rules apart from the dialog: presets, OK, the font-size row and
// the password checks.
#include "app/logic/ProgramOptions.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

// Checks the options' rules without a dialog. Settings and save reminder are turned into a form by
// PresetProgramOptions, edited there, and written back by ApplyProgramOptions, which corrects what
// was typed. The user name stays outside that path. The password checks and the font-size row,
// which keeps six sizes in order and a seventh apart, are tested by themselves.
FontSizes Sizes(const FontSizeRow& row) { return row.Values(); }

// Starts from the defaults and sets recognisable values in the fields that the tests compare after
// OK.
TProgramSettings SomeSettings() {
    TProgramSettings s = DefaultProgramSettings();
    s.LavoroPath = "/srv/tavo/";
    s.DbTest = true;
    s.Browse = true;
    s.Sugg = false;
    s.NumImageCache = 77;
    s.FontSizeTable = {7, 9, 11, 13, 17, 21, 29};
    s.Server = "upload.example";
    s.Porta = 50080;
    s.Utente = "ann";
    s.Extensions[3] = {"doc", "testi", "/usr/bin/lowriter"};
    return s;
}

TEST(ProgramOptions, OkWithoutAChangeChangesNothingReminderAndDbTestIncluded) {
    const TProgramSettings before = SomeSettings();
    const SaveReminder reminder{true, 20, 7};
    TProgramSettings after = before;
    SaveReminder applied = reminder;
    // The form goes back unedited, into copies of the same settings, so a difference afterwards
    // comes from the preset or from applying it. The reminder's count is the exception: 7 becomes
    // 0.
    ApplyProgramOptions(PresetProgramOptions(before, reminder), after, applied);

    EXPECT_TRUE(after.DbTest);
    EXPECT_TRUE(applied.enabled);
    EXPECT_EQ(applied.minutes, 20);
    EXPECT_EQ(applied.count, 0); // the period starts again
    EXPECT_EQ(after.Porta, 50080);
    EXPECT_EQ(after.LavoroPath, before.LavoroPath);
    EXPECT_EQ(after.FontSizeTable, before.FontSizeTable);
    EXPECT_EQ(after.NumImageCache, 77);
    EXPECT_FALSE(after.Sugg);
    EXPECT_EQ(after.Extensions[3].path, "/usr/bin/lowriter");
    EXPECT_EQ(after.TavoBaseDir, before.TavoBaseDir);
    EXPECT_EQ(after.TavoBaseDir2, before.TavoBaseDir2);
}

TEST(ProgramOptions, OkMakesTheTypedValuesSettings) {
    // One edit to the form and one check of the outcome. The lambdas capture nothing, which is
    // what lets them convert to these plain function pointers.
    struct Case {
        const char* what;
        void (*edit)(ProgramOptionsForm&);
        bool (*check)(const TProgramSettings&, const SaveReminder&);
    };
    const Case cases[] = {
        {"work folder gets its separator", [](auto& f) { f.LavoroPath = "/srv/kvx"; },
         [](auto& s, auto&) { return s.LavoroPath == "/srv/kvx/"; }},
        {"a separator is not doubled", [](auto& f) { f.LavoroPath = "/srv/kvx/"; },
         [](auto& s, auto&) { return s.LavoroPath == "/srv/kvx/"; }},
        // Cut to the settings' 127, it would lose its separator and name "...xcache".
        {"a folder of 127 characters keeps its separator",
         [](auto& f) { f.LavoroPath = "/" + std::string(126, 'x'); },
         [](auto& s, auto&) { return s.LavoroPath == "/" + std::string(126, 'x') + "/"; }},
        {"upload folders get a final slash",
         [](auto& f) {
             f.TavoBaseDir = "/tavo";
             f.TavoBaseDir2 = "/cgi-bin/up";
         },
         [](auto& s, auto&) {
             return s.TavoBaseDir == "/tavo/" && s.TavoBaseDir2 == "/cgi-bin/up/";
         }},
        {"a reminder of 90 minutes is kept to 60", [](auto& f) { f.ReminderMinutes = 90; },
         [](auto&, auto& r) { return r.minutes == 60; }},
        {"nor below one minute", [](auto& f) { f.ReminderMinutes = 0; },
         [](auto&, auto& r) { return r.minutes == 1; }},
        {"the reminder is off unless ticked", [](auto& f) { f.ReminderOn = false; },
         [](auto&, auto& r) { return !r.enabled; }},
        {"an unreadable cache size is 10", [](auto& f) { f.NumImageCache.reset(); },
         [](auto& s, auto&) { return s.NumImageCache == 10; }},
        {"one unreadable font size: all the defaults", [](auto& f) { f.FontSizes[4].reset(); },
         [](auto& s, auto&) { return s.FontSizeTable == OptionsDefaultFontSizes; }},
        {"ports up to 65535", [](auto& f) { f.Porta = 65535; },
         [](auto& s, auto&) { return s.Porta == 65535; }},
        {"switches",
         [](auto& f) {
             f.DbTest = false;
             f.NonCaricareIm60 = true;
         },
         [](auto& s, auto&) { return !s.DbTest && s.NonCaricareIm60; }},
    };
    for (const Case& c : cases) {
        // Fresh settings, reminder and form for each case, so one edit cannot influence the next.
        // Applying writes into the same objects from which the form was preset.
        TProgramSettings s = SomeSettings();
        SaveReminder r{true, 15, 3};
        ProgramOptionsForm f = PresetProgramOptions(s, r);
        c.edit(f);
        ApplyProgramOptions(f, s, r);
        EXPECT_TRUE(c.check(s, r)) << c.what;
    }
}

TEST(ProgramOptions, UserNameIsNotTakenAtOkItFollowsItsEdits) {
    TProgramSettings s = SomeSettings();
    SaveReminder r;
    ProgramOptionsForm f = PresetProgramOptions(s, r);
    f.Utente = "other";
    // Changed after the form was filled, as if the user had typed on. Applying must neither store
    // the form's "other" nor bring back the older "ann".
    s.Utente = "typed meanwhile";
    ApplyProgramOptions(f, s, r);
    EXPECT_EQ(s.Utente, "typed meanwhile");
}

TEST(ProgramOptions, WorkFolderMustBeAbsoluteHere) {
    EXPECT_TRUE(IsUsableWorkFolder("/home/ann/kvx"));
    EXPECT_TRUE(IsUsableWorkFolder("/home/ann/kvx/"));
    // A path must begin with a slash, so a drive letter does not make it absolute. A slash at the
    // end is optional, as the two accepted forms show.
    for (const char* refused : {"", "kvx", "kvx/", "c:\\kvx\\"})
        EXPECT_FALSE(IsUsableWorkFolder(refused)) << refused;
}

TEST(ProgramOptions, NewPasswordChecksInTheirOrder) {
    struct Case {
        const char *old, *fresh, *again;
        const char* problem; // nullptr: accepted
    };
    // A hexadecimal escape takes in as many hexadecimal digits as follow it; here the space after
    // \xE8 ends it. The string must also outlive the table, which keeps only its c_str pointer.
    const std::string differ =
        "Ricontrolla quanto hai scritto, la password nelle\rdue caselle \xE8 diversa!";
    const std::string same =
        "Ricontrolla quanto hai scritto, la password \xE8\ruguale a quella vecchia!";
    const Case cases[] = {
        {"vecchia", "abcd", "abcd", "Troppo corta!"},
        {"vecchia", "abcd", "wxyz", "Troppo corta!"}, // short before unequal
        {"vecchia", "abcde", "abcde", nullptr},
        {"vecchia", "abcde", "abcdf", differ.c_str()},
        {"abcde", "abcde", "abcde", same.c_str()},
        {"", "sedicicaratteri!", "sedicicaratteri!", nullptr},
    };
    // Four characters are refused and five accepted. Length comes before equality, so "abcd" with
    // "wxyz" is reported as too short and not as different.
    for (const Case& c : cases) {
        std::optional<std::string> problem = NewPasswordProblem(c.old, c.fresh, c.again);
        // value_or gives a std::string, so the comparison is of texts and not of pointers;
        // "accepted" stands for no problem on both sides.
        EXPECT_EQ(problem.value_or("accepted"), c.problem ? c.problem : "accepted") << c.fresh;
    }
}

TEST(FontSizeRowTest, SpinButtonMovesTheLargerSizesFurther) {
    FontSizeRow row({6, 8, 10, 12, 16, 20, 28});
    row.SpinUp();
    // The first two sizes move by 1, the next two by 2 and the last two by 3, while the seventh
    // stays at 28.
    EXPECT_EQ(Sizes(row), (FontSizes{7, 9, 12, 14, 19, 23, 28}));
    row.SpinDown();
    EXPECT_EQ(Sizes(row), (FontSizes{6, 8, 10, 12, 16, 20, 28}));
    // At the ends the boxes stop at 6 and 50 and stay in order.
    row.SpinDown();
    // 6 would become 5 and is held at 6; the others go down by their steps: 8 to 7, 10 to 8, 12 to
    // 10, 16 to 13 and 20 to 17.
    EXPECT_EQ(Sizes(row), (FontSizes{6, 7, 8, 10, 13, 17, 28}));
    FontSizeRow top({40, 42, 44, 46, 48, 49, 28});
    top.SpinUp();
    // 48 + 3 and 49 + 3 both pass the limit and end at 50; equal neighbours are allowed.
    EXPECT_EQ(Sizes(top), (FontSizes{41, 43, 46, 48, 50, 50, 28}));
}

TEST(FontSizeRowTest, EachBoxStaysBetweenItsNeighbours) {
    FontSizeRow row({6, 8, 10, 12, 16, 20, 28});
    // Set returns the value the box really takes. The calls build on each other, as the limits are
    // the neighbours' current values.
    EXPECT_EQ(row.Set(2, 30), 12); // not above Edit3
    EXPECT_EQ(row.Set(2, 7), 8);   // not below Edit1
    EXPECT_EQ(row.Set(0, 3), 6);   // never below 6
    EXPECT_EQ(row.Set(5, 60), 50); // never above 50
    EXPECT_EQ(row.Min(1), 6);
    // The upper limit is 8 because box 2 was lowered to 8 above; at the start it would have been
    // 10.
    EXPECT_EQ(row.Max(1), 8);
    EXPECT_EQ(row.Min(5), 16);
    EXPECT_EQ(row.Max(5), 50);
    // Lowering Edit1 after raising Edit0 to it: Edit1 may not pass below Edit0 again.
    row.Set(0, 8);
    EXPECT_EQ(row.Set(1, 7), 8);
    // The seventh size is outside the row.
    EXPECT_EQ(row.Set(6, 5), 6);
    EXPECT_EQ(row.Min(6), 6);
    EXPECT_EQ(row.Max(6), 50);
}

TEST(FontSizeRowTest, SizesOutOfOrderInTheSettingsAreShownInOrder) {
    FontSizeRow row({10, 8, 60, 12, 2, 20, 3});
    // Worked from left to right: 8 is raised to 10, 60 is cut to 50, and the following 12, 2 and
    // 20 are raised to that 50. The seventh is corrected alone, from 3 to 6.
    EXPECT_EQ(Sizes(row), (FontSizes{10, 10, 50, 50, 50, 50, 6}));
    row.Reset(OptionsDefaultFontSizes);
    EXPECT_EQ(Sizes(row), OptionsDefaultFontSizes);
}

} // namespace
} // namespace tavo
