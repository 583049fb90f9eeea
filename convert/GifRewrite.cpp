// The GIF transparency rewriter: blocks before the first image walked by their lengths,
// the rest copied as it is.
#include "convert/GifRewrite.h"

#include "document/Messages.h"
#include "platform/core/GifTransparency.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <system_error>
#include <vector>

namespace tavo {

namespace {

// Copies a GIF block by block up to its first image, puts one control extension in front of that
// image and passes the remainder through undecoded. RewriteGif works on streams and reports an
// outcome; MakeGifTransparent gives it a temporary file and renames that over the target only if
// the outcome is Rewritten and the output closed without error. Input is read strictly forward, so
// each step relies on the one before having consumed exactly its own bytes.
const char* const CreationFailedMessage = "Problemi nella creazione GIF trasparente.";

class GifCopier {
public:
    GifCopier(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

    bool Byte(uint8_t& b) {
        // get returns an int, so a data byte of 255 stays distinct from end of file.
        const int c = in_.get();
        if (c == std::char_traits<char>::eof()) return false;
        b = static_cast<uint8_t>(c);
        return true;
    }
    bool Read(uint8_t* p, size_t n) {
        if (n == 0) return true;
        in_.read(reinterpret_cast<char*>(p), static_cast<std::streamsize>(n));
        // A short read counts as failure, although the bytes that did arrive are already in p.
        return static_cast<size_t>(in_.gcount()) == n;
    }
    void Write(const uint8_t* p, size_t n) {
        if (n == 0) return;
        out_.write(reinterpret_cast<const char*>(p), static_cast<std::streamsize>(n));
    }
    void Write(std::initializer_list<uint8_t> bytes) { Write(bytes.begin(), bytes.size()); }

    // Sub-blocks up to and including their zero-length terminator, copied when `copy`.
    bool SubBlocks(bool copy) {
        // A length byte is at most 255, so this one block holds any sub-block.
        std::array<uint8_t, 255> block{};
        for (uint8_t n = 0;;) {
            if (!Byte(n)) return false;
            if (copy) Write(&n, 1);
            if (n == 0) return true;
            if (!Read(block.data(), n)) return false;
            if (copy) Write(block.data(), n);
        }
    }

    // Whatever is left, unchanged, in large blocks: a 10 MB animation goes through here.
    void CopyRest() {
        std::vector<char> buffer(1 << 16);
        for (;;) {
            in_.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read usually comes up short and puts the stream in a failed state, but
            // gcount still tells how many bytes to write. The read after it yields none and ends
            // the loop.
            const std::streamsize n = in_.gcount();
            if (n <= 0) return;
            out_.write(buffer.data(), n);
        }
    }

private:
    std::istream& in_;
    std::ostream& out_;
};

// Bit 7 tells whether a table is present, and the low three bits n give 2^(n+1) entries of three
// bytes: 0xF7 gives 3 << 8 = 768, 0x80 gives 3 << 1 = 6, and 0x70 gives 0.
size_t ColourTableBytes(uint8_t packed) {
    return (packed & 0x80) ? size_t(3) << ((packed & 7) + 1) : 0;
}

// The first entry holding red, green and blue of `colour`; -1 when none does.
int FindColour(const std::vector<uint8_t>& table, uint32_t colour) {
    // Red is the low byte of the colour but comes first in a table entry, so 0x0000FF matches the
    // bytes 255, 0, 0.
    const uint8_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    for (size_t i = 0; i + 2 < table.size(); i += 3)
        if (table[i] == r && table[i + 1] == g && table[i + 2] == b) return int(i / 3);
    return -1;
}

void PutU16(uint8_t* p, uint16_t v) {
    // Low byte first, as GIF stores its numbers: 640 becomes 0x80, 0x02.
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

} // namespace

GifRewriteResult RewriteGif(std::istream& in, std::ostream& out, const GifRewriteRequest& request) {
    GifRewriteResult result;
    GifCopier gif(in, out);

    std::array<uint8_t, 6> header{};
    if (!gif.Read(header.data(), header.size()) || std::memcmp(header.data(), "GIF", 3) != 0)
        return result; // NotGif: nothing written
    // From here on a return after a failed read reports Damaged, unless a branch sets another
    // outcome first.
    result.outcome = GifRewriteOutcome::Damaged;
    // Graphic control extensions belong to GIF89a, so an 87a header is raised; other version bytes
    // pass unchanged.
    if (std::memcmp(header.data(), "GIF87a", 6) == 0) header[4] = '9';
    gif.Write(header.data(), header.size());

    // Logical screen descriptor: width 0, height 2, packed 4, background 5, aspect 6.
    std::array<uint8_t, 7> screen{};
    if (!gif.Read(screen.data(), screen.size())) return result;
    std::vector<uint8_t> globalTable(ColourTableBytes(screen[4]));
    if (!gif.Read(globalTable.data(), globalTable.size())) return result;
    const uint8_t background = screen[5];
    PutU16(&screen[0], request.width);
    PutU16(&screen[2], request.height);
    gif.Write(screen.data(), screen.size());
    gif.Write(globalTable.data(), globalTable.size());

    // A control extension met before the image waits for it: packed, delay low and high,
    // transparent index. What other extensions lie between is copied meanwhile.
    bool pending = false;
    std::array<uint8_t, 4> control{};
    for (;;) {
        uint8_t b = 0;
        if (!gif.Byte(b)) return result;
        // A file without an image still counts as rewritten, with the new header and screen size.
        // A control extension held back is dropped and imageFound stays false.
        if (b == GifTrailer) {
            gif.Write(&b, 1);
            result.outcome = GifRewriteOutcome::Rewritten;
            return result;
        }
        if (b == GifExtensionIntroducer) {
            uint8_t label = 0;
            if (!gif.Byte(label)) return result;
            if (label == GifGraphicControlLabel) {
                uint8_t size = 0;
                std::vector<uint8_t> body;
                if (!gif.Byte(size)) return result;
                body.resize(size);
                // Reads through the terminator so that the next byte is a block introducer again.
                // Nothing is written, because the extension is rebuilt at the image.
                if (!gif.Read(body.data(), body.size()) || !gif.SubBlocks(false)) return result;
                // Bytes missing from a short body become zero and those past the fourth are
                // dropped. A second control extension before the image replaces the first.
                control = {};
                std::copy_n(body.begin(), std::min<size_t>(body.size(), 4), control.begin());
                pending = true;
            } else {
                gif.Write({GifExtensionIntroducer, label});
                if (!gif.SubBlocks(true)) return result;
            }
            continue;
        }
        if (b != GifImageIntroducer) {
            result.outcome = GifRewriteOutcome::UnknownBlock;
            return result;
        }

        // Image descriptor: left, top, width, height, packed (8).
        std::array<uint8_t, 9> image{};
        // The descriptor, local table and code size are held back until all are read: the new
        // extension must precede them, yet its index depends on the local table.
        if (!gif.Read(image.data(), image.size())) return result;
        std::vector<uint8_t> localTable(ColourTableBytes(image[8]));
        if (!gif.Read(localTable.data(), localTable.size())) return result;
        uint8_t codeSize = 0;
        if (!gif.Byte(codeSize)) return result;

        const int found = FindColour(localTable.empty() ? globalTable : localTable, request.colour);
        // A table has at most 256 entries, so the index fits in a byte.
        result.transparentIndex = found >= 0 ? static_cast<uint8_t>(found) : background;
        if (!pending) control = {};
        // Only the lowest bit of the packed byte changes, so the disposal bits and the delay
        // survive: 0x08 becomes 0x09 when transparency is turned on.
        if (request.transparent) {
            control[0] |= 1;
            control[3] = result.transparentIndex;
        } else {
            control[0] &= 0xFE;
        }
        // The 4 is the length of the data and the closing 0 is the terminator that ends the
        // extension.
        gif.Write({GifExtensionIntroducer, GifGraphicControlLabel, 4, control[0], control[1],
                   control[2], control[3], 0});
        gif.Write(&b, 1);
        gif.Write(image.data(), image.size());
        gif.Write(localTable.data(), localTable.size());
        gif.Write(&codeSize, 1);
        // Later frames keep their own control extensions, so the change reaches the first image
        // alone.
        gif.CopyRest();
        result.imageFound = true;
        result.outcome = GifRewriteOutcome::Rewritten;
        return result;
    }
}

const char* GifRewriteMessage(GifRewriteOutcome outcome) {
    switch (outcome) {
    case GifRewriteOutcome::NotGif: return "Formato non riconosciuto.";
    case GifRewriteOutcome::UnknownBlock: return "Estensione del formato GIF89 sconosciuta!";
    case GifRewriteOutcome::Damaged: return "Probabile problema in conversione.";
    case GifRewriteOutcome::Rewritten: break;
    }
    return "";
}

bool MakeGifTransparent(const std::string& source, const std::string& target,
                        const GifRewriteRequest& request) {
    namespace fs = std::filesystem;
    std::string temporary = target;
    // For the target out.gif the temporary is out.giT; for out.giT it becomes out.giTT. The source
    // is compared too, because opening the temporary empties it.
    if (!temporary.empty()) temporary.back() = 'T';
    if (temporary == target || temporary == source) temporary += 'T';

    std::ifstream in(source, std::ios::binary);
    std::error_code ec;
    // On some platforms a directory can be opened as a stream, so it is ruled out separately.
    if (!in || fs::is_directory(source, ec)) {
        ShowInfo(CreationFailedMessage);
        return false;
    }
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
        ShowInfo(CreationFailedMessage);
        return false;
    }
    const GifRewriteResult result = RewriteGif(in, out, request);
    out.close();
    // Read after close, since closing writes the last buffered bytes and a full disk may show only
    // then.
    const bool written = static_cast<bool>(out);
    if (result.outcome != GifRewriteOutcome::Rewritten || !written) {
        fs::remove(temporary, ec);
        ShowInfo(result.outcome != GifRewriteOutcome::Rewritten ? GifRewriteMessage(result.outcome)
                                                                : CreationFailedMessage);
        return false;
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        ShowInfo(CreationFailedMessage);
        return false;
    }
    return true;
}

} // namespace tavo
