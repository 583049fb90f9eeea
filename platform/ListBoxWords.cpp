// A list widget as a searchable word list.
#include "platform/ListBoxWords.h"

#include "platform/Text.h"

#include <QListWidget>

namespace tavo {

int ListBoxWords::Count() const { return list_->count(); }

std::string ListBoxWords::ItemText(int index) const {
    return FromQString(list_->item(index)->text());
}

int ListBoxWords::SelectedIndex() const { return list_->currentRow(); }

void ListBoxWords::SelectItem(int index) {
    list_->setCurrentRow(index);
    if (list_->selectionMode() == QAbstractItemView::MultiSelection ||
        list_->selectionMode() == QAbstractItemView::ExtendedSelection)
        list_->item(index)->setSelected(true);
}

} // namespace tavo
