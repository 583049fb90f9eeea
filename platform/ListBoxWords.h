// A list widget seen as the word list that FindWordInList searches, and the release
// of a hidden control's window.
#pragma once

#include "document/CommonServices.h"

class QListWidget;
class QWidget;

namespace tavo {

class ListBoxWords : public WordList {
public:
    explicit ListBoxWords(QListWidget* list) : list_(list) {}
    int Count() const override;
    std::string ItemText(int index) const override;
    int SelectedIndex() const override;
    void SelectItem(int index) override;

private:
    QListWidget* list_;
};

// Dialogs call this on controls they hide. Child widgets here share their window's
// native surface, so there is no handle of their own to give back: nothing to do.
inline void ReleaseWindowHandle(QWidget*) {}

} // namespace tavo
