// The upload script's requests, composed line by line, and the log-in and password values.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// One string a request line, without its CR LF (the lines of MemoTxBuf).
using RequestLines = std::vector<std::string>;

// A value that would split the request (a CR, LF or other control character in a field).
class EUnsafeRequestText : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The fields every request carries.
struct UploadRequestFields {
    std::string scriptFolder; // setting TavoBaseDir2, with its leading and trailing "/"
    std::string user;         // setting Utente
    std::string passValue;    // "no init", the rights password or the log-in answer
    std::string base;         // the server folder, or a placeholder
};

// Fixed values of the requests that carry no real folder or password.
inline constexpr std::string_view NoInitPass = "no init";
inline constexpr std::string_view AuthIniBase = "xxxx";
inline constexpr std::string_view AuthIniArgument = "dummy";
inline constexpr std::string_view DummyBase = "dummy";
inline constexpr std::string_view RightsArgument = "DUMMY";

// A text action (AUTHINI, GETMYRIGHTS, DEL, CHPASS) with its one argument line.
// Throws EUnsafeRequestText when a field holds a control character.
RequestLines ComposeTextAction(const UploadRequestFields& fields, std::string_view action,
                               std::string_view argument);
// The head of a PUT of `size` bytes; the file's bytes follow right after its last line.
RequestLines ComposePutHead(const UploadRequestFields& fields, std::string_view remoteName,
                            std::int64_t size);
// A server path as it goes into a request line: blanks escaped as %20, so the path stays one
// word; a control character throws EUnsafeRequestText.
std::string RequestPathText(std::string_view path);

// The request as sent: every line followed by CR LF.
std::string RequestText(const RequestLines& lines);

// The MD5 digest (string input, at most 255 characters) of `text` as 32 letters.
std::string HashToLetters(std::string_view text);
// The new password (at most 16 characters, padded with CRs) DES-enciphered under a key made
// from the digest of the old one, as 32 letters.
std::string EncipherNewPassword(std::string_view newPassword, std::string_view oldPassword);

} // namespace tavo
