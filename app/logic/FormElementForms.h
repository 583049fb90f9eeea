// The static and dynamic form-element dialogs without their widgets: what each type's
// page of the dialog holds, read from and written to the element's record.
#pragma once

#include "app/logic/OptionGrid.h"
#include "document/ObjectRef.h"
#include "document/Records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavo {

// "Elementi statici di un modulo (o form)"
extern const char* const StaticElementCaption;
// "Elementi dinamici di un modulo (o form)"
extern const char* const DynamicElementCaption;
// The captions of the twelve type pages of each dialog, type 1 first.
extern const char* const StaticElementPages[12];
extern const char* const DynamicElementPages[12];

// A spin box's value; empty when its text cannot be read (the default is stored then).
using SpinValue = std::optional<int>;

// The controls of the static element dialog, page by page.
struct StaticElementForm {
    int type = 1; // 1-12: the notebook page + 1
    std::string name = "identificatore";
    struct Edit {
        std::string value = "eventuale contenuto iniziale";
        SpinValue width = 20;
        bool show = true;
    };
    std::array<Edit, 3> edits; // types 1-3: plain, password, file
    // 4: text box
    SpinValue memoColumns = 40;
    SpinValue memoRows = 10;
    bool memoShow = true;
    std::string memoText = "eventuale testo iniziale";
    std::string hiddenValue = "testo";                // 5
    std::string radioValue = "identificatorebottone"; // 6
    bool radioChecked = false;
    std::string checkValue = "on"; // 7
    bool checkChecked = false;
    // 8: list, 9: combo box; "Righe totali" is the number of option rows.
    bool listMultiple = false;
    SpinValue listRows = 10;
    std::vector<OptionRow> listOptions = std::vector<OptionRow>(10);
    std::vector<OptionRow> comboOptions = std::vector<OptionRow>(10);
    std::string comment; // 10
    std::string html;    // 11
    std::string program; // 12
};

// The form of an existing element.
StaticElementForm LoadStaticElement(const TFormFieldRecord& r);
// The form into the record (OK). Options that do not fit are left out whole; the
// returned block says how many were kept. The element's control is dropped, so the
// page makes it again with the new values.
OptionBlock StoreStaticElement(const StaticElementForm& form, TFormFieldRecord& r);

// The controls of the dynamic element dialog.
struct DynamicElementForm {
    int type = 6;                        // 1-12; a new element opens on "Lista"
    int fillMode = 0;                    // 0 from a file, 1 from the blackbox query
    std::string file, httpAddress;       // mode 0
    std::string server, database, query; // mode 1
    std::string editName = "idcasella";  // 1
    SpinValue editWidth = 20;
    std::string memoName = "idboxtesto"; // 2
    SpinValue memoRows = 10;
    SpinValue memoColumns = 40;
    std::string hiddenName = "idhidden";       // 3
    std::string radioGroup = "idradiosingolo"; // 4
    std::string radioValue = "idbottone";
    std::string checkName = "idchecksingolo"; // 5
    std::string checkValue = "on";
    std::string listName = "idlista"; // 6
    SpinValue listRows = 2;
    bool listMultiple = false;
    std::string comboName = "idcombo";          // 7
    SpinValue tableColumns = 2;                 // 8
    std::string radioListName = "islistaradio"; // 9
    SpinValue lineSpacing = 1;                  // 11
    SpinValue remarkLines = 1;
};

DynamicElementForm LoadDynamicElement(const TDynamicFieldRecord& r);
void StoreDynamicElement(const DynamicElementForm& form, TDynamicFieldRecord& r);

// OK of either dialog: a new element (index -1) takes a free record first. The
// reference of the element; throws ECreazioneTab when no record can be had.
ObjectRef CommitStaticElement(int32_t& index, const StaticElementForm& form, OptionBlock& kept);
ObjectRef CommitDynamicElement(int32_t& index, const DynamicElementForm& form);

} // namespace tavo
