// The pass= value of the rights request: a setting of [Rete], not a password built in.
#include "net/RightsPassword.h"

#include "document/ProgramSettings.h"
#include "platform/core/ProfileFile.h"

namespace tavo {

std::string RightsRequestPassword(const ProfileFile& ini) {
    return ini.ReadString(RightsPasswordSection, RightsPasswordKey, DefaultRightsPassword)
        .substr(0, 255);
}

std::string RightsRequestPassword() {
    return RightsRequestPassword(ProfileFile(SettingsFilePath()));
}

} // namespace tavo
