// Making a GIF file transparent, or not, by copying its bytes: the header becomes GIF89a
// and a Graphic Control Extension with the transparency flag set or cleared goes right
// before the first image. No image data is decoded; everything after the first image's
// code size is copied unchanged.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace tavo {

enum class GifRewriteOutcome {
    Rewritten,
    NotGif,       // "Formato non riconosciuto.": nothing written
    UnknownBlock, // "Estensione del formato GIF89 sconosciuta!"
    Damaged,      // "Probabile problema in conversione.": the file ends inside a block
};

struct GifRewriteRequest {
    uint32_t colour = 0; // COLORREF 0x00BBGGRR of the pixels to make transparent
    bool transparent = true;
    uint16_t width = 0; // the screen size written, that of the bitmap loaded from the file
    uint16_t height = 0;
};

struct GifRewriteResult {
    GifRewriteOutcome outcome = GifRewriteOutcome::NotGif;
    // The first image was reached and its control extension written.
    bool imageFound = false;
    // The colour-table index made transparent: the first entry of the table the first
    // image uses (its own, else the global one) that holds the colour, else the screen's
    // background colour index.
    uint8_t transparentIndex = 0;
};

// `in` copied to `out` as described above. On any outcome but Rewritten what was written
// to `out` is to be thrown away.
GifRewriteResult RewriteGif(std::istream& in, std::ostream& out, const GifRewriteRequest& request);

// The system's message for an outcome other than Rewritten.
const char* GifRewriteMessage(GifRewriteOutcome outcome);

// `source` rewritten into `target`, which is replaced only once the rewrite is complete:
// the bytes go to a temporary file beside it (its name's last character made "T") that
// then takes its name. `source` itself is never written. False, after the system's
// message, when the rewrite or a file failed; `target` is then as it was.
bool MakeGifTransparent(const std::string& source, const std::string& target,
                        const GifRewriteRequest& request);

} // namespace tavo
