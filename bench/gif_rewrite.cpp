// Making a 10 MB animated GIF transparent, against a plain copy of the same file in the
// same run: both read the whole file and write a new one beside it.
#include "convert/GifRewrite.h"
#include "platform/PictureWriter.h"

#include "RatioReporter.h"

#include <QImage>
#include <QRandomGenerator>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t AnimationSize = 10u * 1024 * 1024;

fs::path Folder() {
    static const fs::path dir =
        fs::temp_directory_path() / ("tavo-bench-gif-" + std::to_string(getpid()));
    return dir;
}
fs::path Source() { return Folder() / "animazione.gif"; }

// Frames of noise, so that giflib's codes stay long, repeated behind a loop block until
// the file is 10 MB; each frame with its control extension, as animations have them.
bool MakeAnimation() {
    fs::create_directories(Folder());
    QImage noise(256, 256, QImage::Format_RGB32);
    QRandomGenerator random(19);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb(random.bounded(256), random.bounded(256), 0));
    const auto gif = tavo::EncodeGif(noise);
    if (!gif) return false;
    const std::vector<uint8_t>& g = *gif;
    const size_t table = (g[10] & 0x80) ? size_t(3) << ((g[10] & 7) + 1) : 0;
    size_t frame = 13 + table; // the first block after the screen and its table
    const std::string head(g.begin(), g.begin() + static_cast<std::ptrdiff_t>(frame));
    const std::string body(g.begin() + static_cast<std::ptrdiff_t>(frame), g.end() - 1);
    std::ofstream out(Source(), std::ios::binary);
    out << head << std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (size_t written = 0; written < AnimationSize; written += body.size() + 8)
        out << std::string("\x21\xF9\x04\x08\x0A\x00\x00\x00", 8) << body;
    out << '\x3B';
    return static_cast<bool>(out);
}

void Rewrite(benchmark::State& state) {
    const std::string target = (Folder() / "trasparente.gif").string();
    for (auto _ : state)
        if (!tavo::MakeGifTransparent(Source().string(), target, {0, true, 256, 256}))
            state.SkipWithError("rewrite failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(Source())));
}

void PlainCopy(benchmark::State& state) {
    const fs::path target = Folder() / "copia.gif";
    for (auto _ : state)
        if (!fs::copy_file(Source(), target, fs::copy_options::overwrite_existing))
            state.SkipWithError("copy failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(Source())));
}

BENCHMARK(Rewrite)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    if (!MakeAnimation()) {
        std::fprintf(stderr, "the animation could not be made\n");
        return 1;
    }
    std::printf("Animation of %ju bytes\n", static_cast<std::uintmax_t>(fs::file_size(Source())));
    const int rc = tavo::bench::RunWithRatios(
        argc, argv,
        {{"10 MB animation made transparent / plain copy", "Rewrite", "PlainCopy", "within 2"}});
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    return rc;
}
