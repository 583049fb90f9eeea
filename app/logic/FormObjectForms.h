// The form start, form button and multimedia dialogs without their widgets.
#pragma once

#include "document/CommonServices.h"
#include "document/ObjectRef.h"
#include "document/Records.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavo {

extern const char* const FormStartCaption;  // "Inserisci/modifica marcatore di inizio modulo"
extern const char* const FormButtonCaption; // "Inserisci/modifica pulsante invio modulo con CGI"
extern const char* const MultimediaCaption; // "Inserisci/modifica elementi multimediali"

// The form start: the method (0 GET, 1 POST, 2 extended), where the form goes, and
// the encoding it is sent with.
struct FormStartForm {
    int method = 0;
    std::string action;
    std::string enctype;
    bool sendEnctype = false;
};
FormStartForm LoadFormStart(const TFormStartRecord& r);
void StoreFormStart(const FormStartForm& form, TFormStartRecord& r);
// OK: a new form start (index -1) takes a free record first. Throws ECreazioneTab.
ObjectRef CommitFormStart(int32_t& index, const FormStartForm& form);

// The form button: its type (0 text submit, 1 picture submit, 2 reset), caption,
// name, the page it calls (extended use) and its picture.
struct FormButtonForm {
    int type = 0;
    std::string caption = "Testo del bottone";
    std::string name;
    int32_t targetPage = -1;
    int32_t picture = -1;
};
FormButtonForm LoadFormButton(const TFormButtonRecord& r);
void StoreFormButton(const FormButtonForm& form, TFormButtonRecord& r);
ObjectRef CommitFormButton(int32_t& index, const FormButtonForm& form);

// ".WAV", ".MID", ".AVI", ".MOV"
extern const ExtensionTable MediaExtensions;
// 0 WAV, 1 MIDI, 2 AVI, 3 MOV, 4 any other file.
int MediaTypeOf(std::string_view fileName);
// Clips with pictures (AVI, MOV) show the picture panel, sounds (WAV, MIDI) hide it;
// for other files it stays as it is.
std::optional<bool> PicturePanelShown(int mediaType);

// The multimedia clip: its embedded file, the picture shown in place of the player,
// the action, the repeat count and the size.
struct MultimediaForm {
    int32_t file = -1;    // kind-3 record; -1 none chosen
    int32_t picture = -1; // -1 none
    int mediaType = 0;
    int actionType = 0; // 0 the player's buttons, 1 played in a loop
    std::optional<int> loops = 0;
    bool endless = false;
    std::optional<int> width = 20;
    std::optional<int> height = 20;
};
MultimediaForm LoadMultimedia(const TMultimediaRecord& r);
// False, changing nothing, while no media file is chosen.
bool StoreMultimedia(MultimediaForm form, TMultimediaRecord& r);
// OK: nothing (an empty result) while no media file is chosen; else as the others.
std::optional<ObjectRef> CommitMultimedia(int32_t& index, const MultimediaForm& form);

} // namespace tavo
