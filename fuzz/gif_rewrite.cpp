// Fuzz target: any file made transparent (or not) by the GIF rewriter. What it copies must
// read back with the transparency it was given, a second rewrite of its output must change
// nothing, and a file it does not take as a GIF gets nothing written.
#include "convert/GifRewrite.h"
#include "platform/core/GifTransparency.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

using namespace tavo;

namespace {

GifRewriteResult Rewrite(const std::string& in, std::string& out, const GifRewriteRequest& r) {
    std::istringstream input(in);
    std::ostringstream output;
    const GifRewriteResult result = RewriteGif(input, output, r);
    out = output.str();
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the request, the rest is the file.
    const GifRewriteRequest request{0x111111u * (data[0] & 0x0F), (data[0] & 0x10) != 0,
                                    static_cast<uint16_t>(data[0]), 7};
    const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string out;
    const GifRewriteResult r = Rewrite(file, out, request);
    if (r.outcome == GifRewriteOutcome::NotGif && !out.empty()) std::abort();
    if (r.outcome != GifRewriteOutcome::Rewritten || !r.imageFound) return 0;

    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(out.data()), out.size());
    if (IsGifTransparent(bytes) != (request.transparent ? GifTransparent : GifNotTransparent))
        std::abort();
    std::string again;
    const GifRewriteResult second = Rewrite(out, again, request);
    if (second.outcome != GifRewriteOutcome::Rewritten || again != out ||
        second.transparentIndex != r.transparentIndex)
        std::abort();
    return 0;
}
