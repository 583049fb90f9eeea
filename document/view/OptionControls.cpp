// Filling list and combo boxes and making button panels from option lists.
#include "document/view/OptionControls.h"

#include "document/OptionList.h"
#include "document/view/EmbeddedControl.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>

namespace tavo {

int FillOptionList(int mode, bool multiSelect, QWidget* control,
                   std::vector<std::string>& valueList, const char* text) {
    auto* list = mode == OptionListBox ? qobject_cast<QListWidget*>(control) : nullptr;
    auto* combo = mode == OptionComboBox ? qobject_cast<QComboBox*>(control) : nullptr;
    if ((!list && !combo) || !text) return 0;
    const std::vector<OptionEntry> options = ReadOptionList(text);

    control->setUpdatesEnabled(false);
    valueList.clear();
    int chosen = 0;
    if (list) {
        list->clear();
        list->setSelectionMode(multiSelect ? QAbstractItemView::MultiSelection
                                           : QAbstractItemView::SingleSelection);
    } else {
        combo->clear();
    }
    for (size_t i = 0; i < options.size(); ++i) {
        const OptionEntry& o = options[i];
        valueList.push_back(o.value);
        if (list) {
            auto* item = new QListWidgetItem(ToQString(o.text), list);
            if (o.selected && multiSelect) item->setSelected(true);
        } else {
            combo->addItem(ToQString(o.text));
        }
        if (o.selected && !(list && multiSelect)) chosen = static_cast<int>(i);
    }
    control->setUpdatesEnabled(true);
    if (combo) {
        combo->setCurrentIndex(chosen);
        if (combo->isEditable()) combo->setEditText(combo->itemText(chosen));
    } else if (!multiSelect && !options.empty()) {
        list->setCurrentRow(chosen);
    }
    return static_cast<int>(options.size());
}

int CreateOptionButtons(int rowHeight, int kind, QWidget* panel,
                        std::vector<std::string>& valueList, const char* text,
                        const std::function<void(QAbstractButton* button)>& onClick) {
    if (!panel || !text || (kind != OptionRadioButtons && kind != OptionCheckBoxes)) return 0;
    const std::vector<OptionEntry> options = ReadOptionList(text);
    const ObjectRef tag = ControlTag(panel);
    valueList.clear();
    int row = 0;
    for (const OptionEntry& o : options) {
        QAbstractButton* b = kind == OptionRadioButtons
                                 ? static_cast<QAbstractButton*>(new QRadioButton(panel))
                                 : new QCheckBox(panel);
        b->setText(ToQString(o.text));
        b->setGeometry(0, row++ * rowHeight, 1000, rowHeight);
        b->setChecked(o.selected);
        SetControlTag(b, tag);
        if (onClick)
            QObject::connect(b, &QAbstractButton::clicked, b, [b, onClick] { onClick(b); });
        b->show();
        valueList.push_back(o.value);
    }
    return row;
}

} // namespace tavo
