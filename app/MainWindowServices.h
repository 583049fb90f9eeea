// What the main window asks of the rest of the program: the editors of a frame set, web
// pages for browsing, the page dialogs and the tool bar's page description.
//
// The program's answers are ProgramWindowServices (app/EditorCommands.cpp); a test that
// must stand in for the network derives from them and replaces only what it must.
#pragma once

#include "document/EditorEngineTypes.h"

#include <cstdint>
#include <optional>
#include <string>

class QWidget;

namespace tavo {

class TKVEdit;

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;
    // The editor tree of a page's frame set under `parent`; nullptr shows the page alone.
    virtual TKVEdit* CreateFrameEditors(int32_t page, QWidget* parent,
                                        const TEditorSetup& setup) = 0;
    // Loads the web page of BrowseUrl (or `html`) as a page; its index, negative on failure.
    virtual int32_t LoadBrowsePage(const std::string* html) = 0;
    // Releases the objects of the browsed page.
    virtual void ReleaseBrowseObjects() = 0;
    // The HTML address dialog: the address entered, nothing when cancelled.
    virtual std::optional<std::string> RunHtmlAddressDialog() = 0;
    // The page properties dialog: true when the page changed.
    virtual bool RunPageProperties(int32_t page) = 0;
    // Creates a page object named `name`; its index, negative when none was made.
    virtual int32_t CreatePageObject(const std::string& name) = 0;
    // The tool bar describes the shown page.
    virtual void DescribePage(int32_t page) = 0;
};

} // namespace tavo
