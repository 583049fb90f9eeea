// Page and form calls: dynamic fields filled from a file or the query script, and forms sent
// by GET or POST, each through the server dialogue and only while "Test dati dinamici" is on.
#pragma once

#include "net/DialogueLog.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tavo {

class ServerDialogue;

// The block an answer or an encoded text is held in: its text is at most one byte shorter.
constexpr size_t CgiBlockSize = 32640;

// What a call hands back when nothing was received: with the switch off, or after a failure
// that left no answer.
extern const char* const CgiTestAnswer;

// What a call gives back: the status (see each call) and the answer's text, at most
// CgiBlockSize - 1 bytes.
struct CgiAnswer {
    int status = 0;
    std::string text;
};

// The data of a form, as it is sent and as it may be shown: the pairs name, byte 1, value and
// a line end each. `shown` is the same with the values of password fields masked; the trace,
// the request memo and the tools window show that one.
struct CgiData {
    CgiData(std::string_view data) : sent(data), shown(data) {}
    CgiData(const char* data) : CgiData(std::string_view(data)) {}
    CgiData(const std::string& data) : CgiData(std::string_view(data)) {}
    CgiData(std::string_view data, std::string_view masked) : sent(data), shown(masked) {}
    std::string_view sent;
    std::string_view shown;
};

// In a form's data, a line end inside a value (a pair's own line end separates pairs).
constexpr char CgiValueLineEnd = '\x02';

// Appends `source` (up to its NUL) to `block` URL-encoded: byte 1 as "=", a line end (CR LF,
// CR or LF) as "&", CgiValueLineEnd as "%0D%0A", a blank as "+", letters, digits and ". _ - *" as
// they are, any other byte as "%" and two upper-case hexadecimal digits. A piece is appended only
// while the block stays below CgiBlockSize - 1 bytes. Returns the count of bytes appended.
size_t UrlEncode(std::string_view source, std::string& block);

// Adds a long text to a log in lines of 80 characters (a text of 80 k characters ends with an
// empty line). A log that refuses a line loses its five first lines and takes it again.
void LogInSlices(std::string_view text, DialogueLog& log);

// The request of a page or form call: GET with the header lines the servers have always been
// sent, or POST with the body's type and length, so that a standard server hands the body to
// its script. Command and data are cut so that the request fits the send buffer.
std::string ComposeCgiRequest(std::string_view command, const std::string* postData);

// Sends a composed call (with DbTest on): the HTTP status (200 for any 2xx, 0 when the answer
// was not HTTP), and the answer's body (2xx) or the whole answer (any other status). With DbTest
// off nothing is sent and the status is 0. `shown...` are the same texts for the trace and
// the request memo.
CgiAnswer SendCgiRequest(ServerDialogue& d, const std::string* postData, std::string_view command,
                         const std::string* shownPostData, std::string_view shownCommand);

// A form sent by GET to `url` (host and port taken from it): the path, "?" and the data.
CgiAnswer CgiGet(ServerDialogue& d, std::string_view url, const CgiData& data);
// A form sent by POST to `url`: the data is the body.
CgiAnswer CgiPost(ServerDialogue& d, std::string_view url, const CgiData& data);
// The query script of the upload-script folder (setting TavoBaseDir2), on the server set last,
// asked with two words and the data.
CgiAnswer CgiQuery(ServerDialogue& d, std::string_view first, std::string_view second,
                   std::string_view data);
// A file on a server as a dynamic field's content; the status is the text's length.
CgiAnswer CgiGetFile(ServerDialogue& d, std::string_view url);

// The characters of a URL path that cannot stand in a request line (blanks, control
// characters, bytes above 127) percent-encoded; the rest as it is.
std::string EncodeUrlPath(std::string_view path);
// A word of the query script's command percent-encoded: letters, digits and ". _ - *" stay.
std::string EncodeQueryWord(std::string_view word);

} // namespace tavo
