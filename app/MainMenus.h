// The main window's menus as one table: every menu, item and separator with its caption,
// shortcut, the modes it is shown in and its command. The pop-up menus over the page are
// rows of the same table, under a pop-up root instead of the menu bar.
#pragma once

#include <QKeyCombination>
#include <cstdint>
#include <span>

class QAction;
class QMenu;

namespace tavo {

class TfPrinc;

// When a row is shown.
enum class MenuShown : uint8_t {
    Always,
    EditorMode,    // in editor mode only
    OutsideEditor, // outside editor mode only
    EditorProgram, // never in the reader program
    Never,         // kept, never shown
};

enum class MenuRow : uint8_t {
    Menu,      // a menu of the menu bar, or a submenu of `parent`
    Popup,     // a pop-up menu of its own, opened over the page
    Item,      // a command
    Check,     // a command with a check mark, ticked at start
    Separator, // a line between items
};

struct MenuEntry {
    MenuRow row;
    const char* parent;  // the menu it is in; nullptr for menus of the menu bar and pop-ups
    const char* name;    // its object name
    const char* caption; // Windows-1252
    QKeyCombination shortcut;
    MenuShown shown;
    void (*command)(TfPrinc&);    // nullptr: no command
    bool activate;                // the window's activation handler runs after the command
    const char* button = nullptr; // a button of the window that gives the same command
};

// The table, every menu before its items, in the order they are shown.
std::span<const MenuEntry> MainMenuTable();

// Builds the menu bar and the pop-up menus of `window` from the table and ties every item
// to its command.
void BuildMainMenus(TfPrinc& window);
// Shows the rows that belong to editor mode, or those that belong outside it.
void ShowModeMenus(TfPrinc& window, bool editorMode);
// Hides the rows that the reader program never shows.
void HideReaderProgramMenus(TfPrinc& window);

// A row's action: an item's, or a menu's in the menu above it; nullptr when there is none.
QAction* MenuAction(const TfPrinc& window, const char* name);
// A menu or pop-up of the table by its name.
QMenu* MenuNamed(const TfPrinc& window, const char* name);

} // namespace tavo
