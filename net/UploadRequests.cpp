// The upload script's requests, composed line by line, and the log-in and password values.
#include "net/UploadRequests.h"

#include "net/Letters.h"
#include "net/TDES.h"
#include "net/TMD5.h"

#include <algorithm>

namespace tavo {
namespace {

// A body line is one line: a value with a line end in it would start a line of its own.
const std::string& BodyValue(const std::string& value, const char* what) {
    if (std::any_of(value.begin(), value.end(), [](char c) { return uint8_t(c) < 32; }))
        throw EUnsafeRequestText(std::string(what) + " holds a control character");
    return value;
}

RequestLines Compose(const UploadRequestFields& fields, bool binary,
                     const std::vector<std::string>& tail, std::int64_t dataSize) {
    std::vector<std::string> body = {"user=" + BodyValue(fields.user, "user"),
                                     "pass=" + BodyValue(fields.passValue, "pass"),
                                     "base=" + BodyValue(fields.base, "folder")};
    body.insert(body.end(), tail.begin(), tail.end());
    std::int64_t length = dataSize;
    for (const std::string& line : body) length += std::int64_t(line.size()) + 2;

    RequestLines lines = {"POST " + RequestPathText(fields.scriptFolder + "tavoup.cgi") +
                          " HTTP/1.0"};
    if (binary) {
        lines.push_back("Content-type: application/octet-stream");
        lines.push_back("Content-encoding: binary");
    } else {
        lines.push_back("Content-type: text/plain");
    }
    lines.push_back("Content-length:" + std::to_string(length));
    lines.push_back("");
    lines.insert(lines.end(), body.begin(), body.end());
    return lines;
}

// The digest as the server-dialogue form's MD5 component takes it: string input.
Md5Digest StringDigest(std::string_view text) {
    TMD5 md5;
    Md5Digest digest;
    md5.InputType = TSourceType::SourceString;
    md5.InputString.assign(text);
    md5.DigestBuffer = digest;
    md5.ComputeDigest();
    return digest;
}

} // namespace

RequestLines ComposeTextAction(const UploadRequestFields& fields, std::string_view action,
                               std::string_view argument) {
    std::string arg(argument);
    return Compose(fields, false, {"actn=" + std::string(action), BodyValue(arg, "argument")}, 0);
}

RequestLines ComposePutHead(const UploadRequestFields& fields, std::string_view remoteName,
                            std::int64_t size) {
    std::string name(remoteName);
    return Compose(fields, true, {"actn=PUT", BodyValue(name, "file name"), std::to_string(size)},
                   size);
}

// The request line is split at blanks by the server.
std::string RequestPathText(std::string_view path) {
    std::string text;
    for (char c : path) {
        if (uint8_t(c) < 32 || c == 127)
            throw EUnsafeRequestText("server path holds a control character");
        if (c == ' ') text += "%20";
        else text += c;
    }
    return text;
}

std::string RequestText(const RequestLines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::string HashToLetters(std::string_view text) { return DigestToLetters(StringDigest(text)); }

std::string EncipherNewPassword(std::string_view newPassword, std::string_view oldPassword) {
    Md5Digest digest = StringDigest(oldPassword);
    std::string key(reinterpret_cast<const char*>(digest.data()), 8);
    for (char& c : key)
        if (c == '\0') c = '\x01';

    TDES des;
    uint8_t cipher[16];
    des.SetKey(key);
    des.CipherMode = TCipherMode::ECBMode;
    des.InputType = TSourceType::SourceString;
    des.InputString.assign((std::string(newPassword) + std::string(19, '\r')).substr(0, 16));
    des.OutputArray = cipher;
    des.Encipher(false);
    std::fill(key.begin(), key.end(), '\0');
    return DigestToLetters(cipher);
}

} // namespace tavo
