// The system clipboard behind the editor's clipboard port: text as Windows-1252 bytes,
// kept byte for byte beside its Unicode form, so the editor's signature survives the trip.
#pragma once

#include "app/logic/ClipboardText.h"

namespace tavo {

class SystemClipboard final : public ClipboardPort {
public:
    bool HasBitmap() override;
    std::string ReadText() override;
    void WriteText(const std::string& text) override;
    void Clear() override;
};

// The program's one port.
ClipboardPort& ProgramClipboard();

// Puts the bitmap of the loaded picture or map `kind`/`index` on the clipboard. A record
// that is not in the store, or whose picture is not loaded, puts nothing there: false.
bool CopyLoadedPictureToClipboard(uint8_t kind, int32_t index);

} // namespace tavo
