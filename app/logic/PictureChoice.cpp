// The picture dialog's rules without widgets.
#include "app/logic/PictureChoice.h"

#include "document/ObjectStore.h"
#include "platform/core/Paths.h"
#include "platform/core/TextCase.h"

#include <filesystem>
#include <system_error>

namespace tavo {

// Two independent rules about picture file names. PictureNameClashes walks the records of one kind
// and compares bare file names, so equal names in different folders clash. TransparentCopyPath
// probes the disk with numbered names and returns the first free path without creating the file.
const char* const SamePictureNameQuestion =
    "Esiste gi\xE0 un'immagine con lo stesso nome:\r\nse stai aggiornandola premi SI.\r\n"
    "Se invece \xE8 diversa premi NO: \xE8 obbligatorio rinominare\r\ncon Explorer o Program "
    "Manager il file.\r\n";

bool PictureNameClashes(uint8_t kind, const std::string& path, const std::string& callerPath) {
    // The object's own record would match its own name in the loop, so an unchanged path has to
    // leave first.
    if (path == callerPath) return false;
    const std::string name = FileNamePart(path);
    for (int32_t i = 0; i < ObjectStore.Count(kind); ++i) {
        const TImageRecord& r = ObjectStore.Image(kind, i);
        if (r.Status != FreePicture && EqualNoCaseCp1252(FileNamePart(r.Path.str()), name))
            return true;
    }
    return false;
}

std::string TransparentCopyPath(const std::string& folder, const std::string& path) {
    if (folder.empty()) return {};
    std::string name = SafeFileName(FileNamePart(path));
    if (name.empty()) name = "immagine.gif";
    const std::string extension = ExtensionPart(name);
    const std::string stem = name.substr(0, name.size() - extension.size());
    // With foto.gif and foto_1.gif on disk, n reaches 2 and foto_2.gif is returned.
    for (int n = 0;; ++n) {
        const std::string candidate =
            JoinPath(folder, n == 0 ? name : stem + "_" + std::to_string(n) + extension);
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)))
            return candidate;
    }
}

} // namespace tavo
