// Emptying the open hypertext: the window lets go of its pages, then every record, the
// pictures, the extracted files and the last search go.
#include "document/ObjectStore.h"

#include "document/DocumentHeader.h"
#include "document/EditorEngine.h"
#include "document/ImageCache.h"
#include "document/Messages.h"
#include "document/PageSearch.h"
#include "platform/core/InstanceFolders.h"

namespace tavo {

namespace {

DocumentHost* Host = nullptr;

} // namespace

uint32_t DocumentGeneration = 0;

DocumentHost* SetDocumentHost(DocumentHost* host) {
    DocumentHost* old = Host;
    Host = host;
    return old;
}

void ResetDocument() {
    ++DocumentGeneration;
    if (Host) Host->ReleasePageView();
    // A new hypertext starts without the last one's search: F3 there finds nothing old.
    SearchText.assign("");
    ReplacementText.assign("");
    NextEditorId = 0;
    DocHeader.Reset();
    if (Host) Host->DocumentHeaderReset(DocHeader);
    PaintEnabled = 0;
    if (!ExtractionFolder.empty()) {
        EmptyInstanceFolder(ExtractionFolder);
        ExtractionFolder.clear();
    }
    if (Host) Host->ClearFormatList();
    bool failed = false;
    for (int k = 0; k <= tohUltimo; ++k) {
        auto& entry = ObjectStore.entries_[k];
        try {
            for (int32_t i = entry.count - 1; i >= 0; --i) {
                if ((k == immagine || k == mappaClic) && entry.records[i])
                    EvictImage(static_cast<uint8_t>(k), i);
            }
            for (int32_t i = 0; i < entry.count; ++i) entry.records[i].reset();
        } catch (...) {
            failed = true;
        }
        entry.records.clear();
        entry.count = 0;
    }
    ImageCache.clear();
    if (failed)
        ShowInfo("Errore liberando memoria. Sarebbe meglio uscire dal\rprogramma e ricominciare.");
}

} // namespace tavo
