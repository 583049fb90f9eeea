// The pass= value of the rights request: a setting of [Rete], not a password built in.
#pragma once

#include <string>

namespace tavo {

class ProfileFile;

inline constexpr const char* RightsPasswordSection = "Rete";
inline constexpr const char* RightsPasswordKey = "RightsRequestPassword";
inline constexpr const char* DefaultRightsPassword = "zorb!";

// The value in the settings file (tavoedit.ini), the default when it has none.
std::string RightsRequestPassword();
std::string RightsRequestPassword(const ProfileFile& ini);

} // namespace tavo
