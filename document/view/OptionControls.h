// The controls of fields that offer choices, built from their option lists: list and
// combo boxes filled with the options, and panels of radio buttons or check boxes.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QWidget;

namespace tavo {

// What FillOptionList fills.
enum OptionListMode { OptionListBox = 6, OptionComboBox = 7 };
// What CreateOptionButtons makes, by the field's subtype.
enum OptionButtonKind { OptionRadioButtons = 9, OptionCheckBoxes = 10 };

// Fills `control`, a QListWidget (mode 6) or a QComboBox (mode 7), with the options of
// `text`, and `valueList` with their values, item i beside value i. A list box with
// `multiSelect` marks every selected option; otherwise the last selected one (or the
// first option) becomes the current item, and a combo box shows it. The number of
// options; 0, with nothing changed, without a control of the mode or a text.
int FillOptionList(int mode, bool multiSelect, QWidget* control,
                   std::vector<std::string>& valueList, const char* text);

// Makes one radio button (kind 9) or check box (kind 10) per option of `text` inside
// `panel`: each 1000 pixels wide and `rowHeight` high, one below the other from the
// top, captioned with the option's text, checked when it is selected, carrying the
// panel's object tag and calling `onClick` when clicked. Values go to `valueList`.
// The number of options, from which the caller sizes the panel.
int CreateOptionButtons(int rowHeight, int kind, QWidget* panel,
                        std::vector<std::string>& valueList, const char* text,
                        const std::function<void(QAbstractButton* button)>& onClick);

} // namespace tavo
