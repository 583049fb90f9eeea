// Form submission and the contents of dynamic fields.
#include "app/FormSubmit.h"

#include "app/ProgramMode.h"
#include "app/TfPrinc.h"
#include "app/TfText_m.h"
#include "app/logic/FormSubmission.h"
#include "document/Messages.h"
#include "document/ObjectStore.h"
#include "document/ProgramSettings.h"
#include "document/Records.h"
#include "document/view/EmbeddedControl.h"
#include "document/view/TKVEdit.h"
#include "net/PageCalls.h"
#include "net/forms/TfStoDial.h"
#include "platform/Text.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>

namespace tavo {

namespace {

// Gathers the values of a form's controls into the main window's FormVariables, then sends them to
// a server or hands them to another page, and fetches what dynamic fields show. SubmitForm clears
// the variables, collects the form's elements, reads each through AddButtonValues or
// AddFieldValues, and branches on the form start's Subtype. A server's answer goes to ShowAnswer;
// a hand-over starts TimLink and leaves the variables in place. DynamicFieldContent expands a
// field's text with those same variables, so its result depends on what the last submission left
// there.
constexpr size_t ValueLimit = FormBlockSize - 1;

// A memo's text as the program keeps it: lines ended by CR LF.
std::string MemoText(const QString& text) {
    std::string bytes = FromQString(text);
    std::string out;
    out.reserve(bytes.size());
    // Existing CRs are dropped and each LF brings its own, so "a\nb" and "a\r\nb" both come out as
    // "a\r\nb" and no CR is doubled.
    for (char c : bytes) {
        if (c == '\n') out.push_back('\r');
        if (c != '\r') out.push_back(c);
    }
    return out;
}

// The reverse of MemoText for showing in a memo; a CR without an LF after it stays.
QString ShownText(const std::string& text) {
    QString s = ToQString(text);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

void AddMemoLine(QPlainTextEdit* memo, const char* line) {
    if (memo) memo->appendPlainText(ToQString(line));
}

// The text a text control holds; a panel's text is its caption.
std::string ControlText(QWidget* w, size_t limit) {
    // A null widget, or one of no known type without a label inside, gives an empty text.
    std::string text;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) text = FromQString(edit->text());
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) text = MemoText(memo->toPlainText());
    else if (auto* label = w ? w->findChild<QLabel*>() : nullptr) text = FromQString(label->text());
    // The limit counts bytes of the converted text, after line breaks have grown to two bytes.
    if (text.size() > limit) text.resize(limit);
    return text;
}

// Fields' radio buttons and check boxes are self-drawn; those of groups are standard.
bool Checked(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isChecked();
    // A self-drawn control keeps its state in a dynamic property; a null widget or a missing
    // property reads as unchecked.
    return w && w->property("Checked").toBool();
}

// The buttons of a group, in option order.
std::vector<QAbstractButton*> GroupButtons(QWidget* panel) {
    std::vector<QAbstractButton*> buttons;
    if (!panel) return buttons;
    // Children come in the order they were added, and other widgets are skipped without using up a
    // position. Callers use the position as an index into the panel's Values.
    for (QObject* child : panel->children())
        if (auto* b = qobject_cast<QAbstractButton*>(child)) buttons.push_back(b);
    return buttons;
}

std::string ValueAt(const OptionFieldPanel& panel, int i) {
    // A panel with fewer values than options yields an empty value for the surplus ones.
    return i >= 0 && size_t(i) < panel.Values.size() ? panel.Values[size_t(i)] : std::string();
}

// A list's value (one variable), or its chosen values (one each) when it takes several.
void AddListValues(FormVariableList& vars, const std::string& name, QWidget* w, bool multiple,
                   std::string& value) {
    auto* panel = dynamic_cast<OptionFieldPanel*>(w);
    auto* list = panel ? qobject_cast<QListWidget*>(panel->Choice) : nullptr;
    if (!list) return;
    // With rows 0 and 2 selected this adds two variables of the same name. The value is not
    // touched, and the caller leaves its own name empty so that no further pair is added.
    if (multiple) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected()) vars.push_back({name, ValueAt(*panel, i)});
        return;
    }
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // With nothing selected the value stays empty, yet the caller still sends the field's name.
    if (!selected.isEmpty()) value = ValueAt(*panel, list->row(selected.first()));
}

// A combo box's value: that of the last option whose text equals the text shown.
std::string ComboValue(QWidget* w) {
    auto* panel = dynamic_cast<OptionFieldPanel*>(w);
    auto* combo = panel ? qobject_cast<QComboBox*>(panel->Choice) : nullptr;
    if (!combo) return {};
    // Matching is by text, not by current index: with options "A", "B", "A" and "A" shown, the
    // result is the value at index 2. A text equal to no option gives an empty value.
    int found = -1;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == combo->currentText()) found = i;
    return found >= 0 ? ValueAt(*panel, found) : std::string();
}

// Each case fills name and value, and the last line adds the pair only if the name is not empty.
// An empty name is therefore how a field stays out of the submission.
void AddFieldValues(FormVariableList& vars, ObjectRef ref) {
    const uint8_t kind = ObjectRefKind(ref);
    const auto index = static_cast<int32_t>(ObjectRefIndex(ref));
    if (!ObjectStore.Has(kind, index)) return;
    // May be null when the control has no widget; the helpers below accept that and give an empty
    // or unchecked result.
    QWidget* w = ControlWidget(ref);
    std::string name;
    std::string value;
    bool secret = false;
    if (kind == inputStat) {
        TFormFieldRecord& f = ObjectStore.FormField(index);
        switch (f.Subtype) {
        case 1:
        case 2:
        case 4:
            name = f.Name.str();
            value = ControlText(w, ValueLimit);
            secret = f.Subtype == 2;
            break;
        case 3:
            name = f.Name.str();
            // The fixed FileFieldValue is sent; the control is not read.
            value = FileFieldValue;
            break;
        case 5:
            name = f.Name.str();
            value = f.Value().str();
            break;
        case 6:
        case 7:
            // An unchecked button leaves the name empty, so it sends nothing at all, as in HTML
            // forms.
            if (Checked(w)) {
                name = f.Name.str();
                value = f.Value().str();
            }
            break;
        case 8:
            AddListValues(vars, f.Name.str(), w, f.MultipleSelection() != 0, value);
            if (!f.MultipleSelection()) name = f.Name.str();
            break;
        case 9:
            name = f.Name.str();
            value = ComboValue(w);
            break;
        default: break;
        }
    } else {
        TDynamicFieldRecord& f = ObjectStore.DynamicField(index);
        switch (f.Subtype) {
        case 1:
        case 2:
        case 3:
            name = f.Name.str();
            // One byte shorter than the limit used for the inputStat fields above.
            value = ControlText(w, ValueLimit - 1);
            break;
        case 4:
        case 5:
            if (Checked(w)) {
                name = f.Name.str();
                // Here the value of a ticked button comes from SecondText, not from a Value() call
                // as for inputStat.
                value = f.SecondText.str();
            }
            break;
        case 6:
            AddListValues(vars, f.Name.str(), w, f.MultipleSelection != 0, value);
            if (!f.MultipleSelection) name = f.Name.str();
            break;
        case 7:
            name = f.Name.str();
            value = ComboValue(w);
            break;
        case 9:
        case 10: {
            auto* panel = dynamic_cast<OptionFieldPanel*>(w);
            if (!panel) break;
            const std::vector<QAbstractButton*> buttons = GroupButtons(panel);
            for (size_t i = 0; i < buttons.size(); ++i) {
                if (!buttons[i]->isChecked()) continue;
                // In subtype 10 each ticked button becomes a variable of its own, named by its
                // option's value: ticking "a" and "c" adds a=on and c=on, and the field's own name
                // is unused. Subtype 9 keeps a single pair, taken from the last checked button.
                if (f.Subtype == 10) {
                    vars.push_back({ValueAt(*panel, int(i)), "on"});
                } else {
                    name = f.Name.str();
                    value = ValueAt(*panel, int(i));
                }
            }
            break;
        }
        default: break;
        }
    }
    if (!name.empty()) vars.push_back({name, value, secret});
}

// The button's own variables; its page for the extended use.
int32_t AddButtonValues(FormVariableList& vars, ObjectRef ref, Point point) {
    const auto index = static_cast<int32_t>(ObjectRefIndex(ref));
    TFormButtonRecord& b = ObjectStore.FormButton(index);
    const std::string name = b.Name.str();
    // Subtype 2 sends the click position as an HTML image button does: a button named "map"
    // clicked at 12, 7 gives map.x=12 and map.y=7, and one without a name gives plain x and y.
    if (b.Subtype == 2) {
        const std::string prefix = name.empty() ? std::string() : name + ".";
        vars.push_back({prefix + "x", std::to_string(point.x)});
        vars.push_back({prefix + "y", std::to_string(point.y)});
    } else if (!name.empty()) {
        auto* button = qobject_cast<QAbstractButton*>(ControlWidget(ref));
        // The caption on the live button comes first; the record's is used when the widget is
        // absent or not a standard button. A button without a name adds no variable.
        vars.push_back({name, button ? FromQString(button->text()) : b.Caption.str()});
    }
    return b.TargetPage;
}

void ShowAnswer(TfPrinc& main, const std::string& action, std::string answer, int status) {
    // The answer is logged before anything is cut from it, so the text window holds it whole.
    if (fText_m && fText_m->MPGresult) {
        fText_m->MPGresult->setPlainText(ShownText(answer));
        fText_m->TabbedNotebook1->setCurrentIndex(3);
    }
    // With DbTest off the answer ends in the text window; only with it on is it opened as a page.
    if (!ProgramSettings.DbTest) {
        if (fText_m) {
            fText_m->show();
            fText_m->showNormal();
        }
        return;
    }
    if (status != 200) {
        // For a status other than 200 everything up to and including the first blank line is
        // dropped, the 4 being the length of the two CR LF pairs. An answer without a blank line
        // is kept whole.
        const size_t end = answer.find("\r\n\r\n");
        if (end != std::string::npos) answer.erase(0, end + 4);
    }
    // The page is shown once the button's release is over: showing it frees the editor
    // that holds the button.
    QTimer::singleShot(0, &main, [&main, action, answer] {
        // The lambda holds copies of the address and the answer because ShowAnswer has returned by
        // now. The main window is the timer's context object, so the call is dropped if it is
        // destroyed first.
        BrowseUrl = action;
        main.OpenWebPage(&answer);
    });
}

} // namespace

void SubmitForm(TfPrinc& main, TKVEdit& editor, ObjectRef button, Point point) {
    if (ObjectRefKind(button) != bottoneCGI) return;
    const auto buttonIndex = static_cast<int32_t>(ObjectRefIndex(button));
    if (!ObjectStore.Has(bottoneCGI, buttonIndex)) return;
    // Subtype 3 gathers and sends nothing. It returns before the variables are cleared, so those
    // of an earlier submission survive.
    if (ObjectStore.FormButton(buttonIndex).Subtype == 3) {
        main.TimLinkTag = CurrentPage;
        main.TimLink->start();
        return;
    }
    // Cleared before the form is checked, so a submission that stops at one of the errors below
    // leaves no variables.
    main.ClearFormVariables();
    const FormElements form = CollectFormElements(editor.Engine().Text, button);
    if (form.elementWithoutStart) {
        ShowError("Ci sono componenti sul form non preceduti\rda un inizio form!");
        return;
    }
    if (form.formStart < 0 || !ObjectStore.Has(inizioForm, form.formStart)) return;

    FormVariableList& vars = main.FormVariables;
    int32_t targetPage = -1;
    for (ObjectRef ref : form.elements) {
        // Variables are added in the order of the elements. targetPage stays -1 unless a button
        // sets it, and with several buttons the last one decides.
        if (ObjectRefKind(ref) == bottoneCGI) targetPage = AddButtonValues(vars, ref, point);
        else AddFieldValues(vars, ref);
    }
    QPlainTextEdit* postGet = fText_m ? fText_m->MPostGet : nullptr;
    // Replaces the log of the previous submission; the marker lines added further down follow
    // these pairs.
    if (postGet) postGet->setPlainText(ShownText(FormPairsText(vars)));

    const TFormStartRecord& start = ObjectStore.FormStart(form.formStart);
    const std::string action = start.Action.str();
    if (start.Subtype == 1 || start.Subtype == 2) {
        if (action.rfind("http://", 0) != 0) {
            ShowInfo("Questo tipo di GET/POST non \xE8 supportato.\r\nSupportati: http://.");
            return;
        }
        // The transfers run through fStoDial's dialogue, so without that form nothing is sent.
        if (!fStoDial) return;
        const std::string data = FormSendData(vars, false);
        const std::string shown = FormSendData(vars, true);
        const CgiAnswer answer = start.Subtype == 1
                                     ? CgiGet(fStoDial->Dialogue(), action, CgiData(data, shown))
                                     : CgiPost(fStoDial->Dialogue(), action, CgiData(data, shown));
        ShowAnswer(main, action, answer.text, answer.status);
        AddMemoLine(postGet, "^^^^^^^^^ par. passati al CGI ^^^^^^^^^");
        return;
    }
    if (start.Subtype != 3) return;
    AddMemoLine(postGet, "^^^^^^^^^ par. autopassati ^^^^^^^^^");
    // Variables gathered so far stay set even when the missing page stops the hand-over.
    if (targetPage < 0) {
        ShowWarning("Hai settato per il form l'USO ESTESO,\rma nel pulsante non hai specificato "
                    "la\rpagina da chiamare!");
        return;
    }
    // The page is stored before the timer starts. The change of page is left to the timer, so this
    // function first returns to the editor holding the button.
    main.TimLinkTag = targetPage;
    main.TimLink->start();
}

std::string DynamicFieldContent(TfPrinc& main, int32_t index) {
    if (!ObjectStore.Has(inputDin, index) || !fStoDial) return {};
    const TDynamicFieldRecord& f = ObjectStore.DynamicField(index);
    // Mode 0 fetches Source as a file and ignores the form variables.
    if (f.FillMode == 0) return CgiGetFile(fStoDial->Dialogue(), f.Source.str()).text;
    // Any mode other than 0 and 1 gives an empty content, as does mode 1 without a text block,
    // which would otherwise be dereferenced on the next line.
    if (f.FillMode != 1 || !f.Block) return {};
    const std::string expanded = ExpandFormVariables(f.Block->c_str(), main.FormVariables);
    // When the expansion comes out empty, no query is sent.
    if (expanded.empty()) return {};
    return CgiQuery(fStoDial->Dialogue(), f.Source.str(), f.QueryWord2.str(), expanded).text;
}

} // namespace tavo
