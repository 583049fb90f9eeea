// The form start, form button and multimedia dialogs without their widgets.
#include "app/logic/FormObjectForms.h"

#include "app/logic/FieldText.h"
#include "document/ObjectStore.h"

#include <algorithm>

namespace tavo {

// Loads, stores and commits the values of three dialogs: form start, form button and multimedia
// clip. Choices count from 0 in the forms and from 1 in the records, and the Load and Store
// functions shift between them. Each commit goes through the shared Commit template, which takes a
// slot when the index is negative, and then stores the form into that record.
const char* const FormStartCaption = "Inserisci/modifica marcatore di inizio modulo";
const char* const FormButtonCaption = "Inserisci/modifica pulsante invio modulo con CGI";
const char* const MultimediaCaption = "Inserisci/modifica elementi multimediali";
const ExtensionTable MediaExtensions = {".WAV", ".MID", ".AVI", ".MOV"};

namespace {

// Record value 1 is choice 0. Values out of range go to the nearest end: with three choices, 0
// gives 0 and 9 gives 2.
int Choice(uint8_t subtype, int count) { return std::clamp(int(subtype) - 1, 0, count - 1); }

std::string Filtered(std::string_view text) {
    std::string s(text);
    FilterNameCharsInPlace(s, 79);
    return s;
}

int16_t Int16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// The member pointer selects the record accessor that belongs to `kind`; the two must match.
// Dropping Control here matters for form starts, as StoreFormStart does not do it.
template <class Record>
ObjectRef Commit(uint8_t kind, int32_t& index, Record& (TObjectStore::*record)(int32_t)) {
    if (index < 0) index = AllocObjectSlot(kind);
    (ObjectStore.*record)(index).Control.reset();
    return MakeObjectRef(kind, static_cast<uint32_t>(index));
}

} // namespace

FormStartForm LoadFormStart(const TFormStartRecord& r) {
    return {Choice(r.Subtype, 3), FieldText(r.Action), FieldText(r.Enctype), r.SendEnctype != 0};
}

void StoreFormStart(const FormStartForm& f, TFormStartRecord& r) {
    r.Subtype = static_cast<uint8_t>(std::clamp(f.method, 0, 2) + 1);
    StoreFieldText(r.Action, f.action);
    StoreFieldText(r.Enctype, f.enctype);
    r.SendEnctype = f.sendEnctype ? 1 : 0;
}

ObjectRef CommitFormStart(int32_t& index, const FormStartForm& form) {
    // Commit must run first, because it sets the index used on the next line.
    const ObjectRef ref = Commit(inizioForm, index, &TObjectStore::FormStart);
    StoreFormStart(form, ObjectStore.FormStart(index));
    return ref;
}

FormButtonForm LoadFormButton(const TFormButtonRecord& r) {
    return {Choice(r.Subtype, 3), FieldText(r.Caption), FieldText(r.Name), r.TargetPage, r.Picture};
}

void StoreFormButton(const FormButtonForm& f, TFormButtonRecord& r) {
    r.Subtype = static_cast<uint8_t>(std::clamp(f.type, 0, 2) + 1);
    StoreFieldText(r.Caption, Filtered(f.caption));
    StoreFieldText(r.Name, Filtered(f.name));
    r.TargetPage = f.targetPage;
    r.Picture = f.picture;
    r.Control.reset();
}

ObjectRef CommitFormButton(int32_t& index, const FormButtonForm& form) {
    const ObjectRef ref = Commit(bottoneCGI, index, &TObjectStore::FormButton);
    StoreFormButton(form, ObjectStore.FormButton(index));
    return ref;
}

int MediaTypeOf(std::string_view fileName) { return ClassifyExtension(fileName, MediaExtensions); }

std::optional<bool> PicturePanelShown(int mediaType) {
    // An empty result means leave the panel alone, which differs from false, hide it.
    if (mediaType == 0 || mediaType == 1) return false;
    if (mediaType == 2 || mediaType == 3) return true;
    return std::nullopt;
}

MultimediaForm LoadMultimedia(const TMultimediaRecord& r) {
    MultimediaForm f;
    f.mediaType = Choice(r.Subtype, 5);
    f.actionType = r.ActionType == 1 ? 1 : 0;
    f.loops = r.RepeatCount;
    f.endless = r.RepeatCount == -1;
    f.picture = r.Picture;
    f.file = r.MediaFile;
    f.width = r.Width;
    f.height = r.Height;
    return f;
}

// The form is taken by value because its mediaType is replaced here: the type follows the chosen
// file's extension, whatever the caller set. A ".AVI" file gives type 2, stored as Subtype 3.
bool StoreMultimedia(MultimediaForm f, TMultimediaRecord& r) {
    if (f.file < 0 || !ObjectStore.Has(genLink, f.file)) return false;
    f.mediaType = MediaTypeOf(ObjectStore.GenLink(f.file).FileName.shown());
    r.Subtype = static_cast<uint8_t>(f.mediaType + 1);
    r.ActionType = f.actionType == 1 ? 1 : 0;
    // Unreadable loops give -1, the endless count; a typed 40000 is held at 32767.
    r.RepeatCount = Int16(f.loops.value_or(-1));
    r.Width = Int16(f.width.value_or(20));
    r.Height = Int16(f.height.value_or(20));
    // A clip with the player's buttons plays until it is stopped.
    if (f.endless || r.ActionType == 0) r.RepeatCount = -1;
    r.Picture = f.picture;
    r.MediaFile = f.file;
    r.Control.reset();
    return true;
}

std::optional<ObjectRef> CommitMultimedia(int32_t& index, const MultimediaForm& form) {
    // Repeats StoreMultimedia's own test ahead of Commit, so a refused form takes no slot and
    // leaves the index alone.
    if (form.file < 0 || !ObjectStore.Has(genLink, form.file)) return std::nullopt;
    const ObjectRef ref = Commit(multiMedia, index, &TObjectStore::Multimedia);
    StoreMultimedia(form, ObjectStore.Multimedia(index));
    return ref;
}

} // namespace tavo
