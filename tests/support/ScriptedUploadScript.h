// An upload script that fails one action: requests holding `action` get `failure` as their
// answer, every other request what a well-behaved script would answer for user ann with one
// course, /corsi/storia/.
#pragma once

#include "ScriptedServer.h"

#include <string>
#include <vector>

namespace tavo::test {

inline ScriptedServer::Script UploadScriptFailing(std::string action, std::string failure) {
    ScriptedServer::Script script;
    script.answer = [action, failure](const std::string& request) {
        auto ok = [](const std::string& body) {
            return std::vector<std::string>{"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" +
                                            body};
        };
        if (request.find(action) != std::string::npos) return std::vector<std::string>{failure};
        if (request.rfind("GET /tavo/client.ini", 0) == 0)
            return ok("<LI><A HREF=\"\r\n\">\r\n</A>\r\n");
        if (request.rfind("GET /corsi/storia/lista.html", 0) == 0)
            return ok("<UL>\r\n<!=vecchio.kvx>\r\n<LI>\r\nVecchio</A>\r\n<!/ fine>\r\n");
        if (request.find("actn=AUTHINI") != std::string::npos) return ok("sfida\r\n");
        if (request.find("actn=GETMYRIGHTS") != std::string::npos)
            return ok("ann   /corsi/storia/   /corsi/storia/   Storia moderna\r\n");
        return ok("Y fatto\r\n");
    };
    return script;
}

// Whether the course index went up in one of the requests.
inline bool IndexSentIn(const std::vector<std::string>& requests) {
    for (const std::string& r : requests)
        if (r.find("actn=PUT\r\nlista.html\r\n") != std::string::npos) return true;
    return false;
}

} // namespace tavo::test
