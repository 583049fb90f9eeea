// Names of pictures pasted from the clipboard.
#include "app/logic/PastedPicture.h"

#include "document/CommonServices.h"
#include "document/KvxFile.h"
#include "document/Messages.h"
#include "document/ObjectRef.h"
#include "document/ProgramSettings.h"
#include "platform/core/Paths.h"

#include <filesystem>
#include <random>

namespace tavo {

// Finds an unused file name for a pasted picture. MakePastedPicturePath gets the extraction
// folder, draws two numbers from the source it is given, writes each as four digits and repeats
// until the path names nothing on disk. ProgramRandom supplies the default source, whose engine is
// seeded once and then shared by later calls.
const RandomBelow& ProgramRandom() {
    static const RandomBelow random = [](uint32_t bound) {
        static std::mt19937 engine{std::random_device{}()};
        return bound == 0 ? 0u : std::uniform_int_distribution<uint32_t>(0, bound - 1)(engine);
    };
    return random;
}

uint8_t PastedPictureKind(PastedPictureChoice choice) {
    return choice == PastedPictureChoice::Map ? mappaClic : immagine;
}

namespace {
// Fills from the right with the low four bits each turn: 0x1A2F gives F, 2, A, 1 and so "1A2F".
std::string FourHexDigits(uint32_t value) {
    std::string s(4, '0');
    for (int i = 3; i >= 0; --i, value >>= 4) s[i] = HexDigitChar(static_cast<int>(value & 15));
    return s;
}
} // namespace

std::string MakePastedPicturePath(std::string_view extension, const RandomBelow& random) {
    const std::string folder = EnsureExtractionFolder();
    if (folder.empty()) {
        ShowInfo("Non riesco a creare la cartella delle immagini nella cartella di lavoro:\r" +
                 ProgramSettings.LavoroPath);
        return {};
    }
    for (;;) {
        std::string name = FourHexDigits(random(65535));
        name += FourHexDigits(random(65535));
        name += extension;
        std::string path = JoinPath(folder, name);
        std::error_code ec;
        // The status is that of the link itself, so a link whose target is gone still counts as a
        // taken name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(ToLocalPath(path), ec)))
            return path;
    }
}

} // namespace tavo
