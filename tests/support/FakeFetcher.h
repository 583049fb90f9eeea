// A web page loader's fetcher for tests: answers from a table of addresses and
// records every request, without a network.
#pragma once

#include "convert/UrlResolve.h"

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace tavo::test {

class FakeFetcher : public ResourceFetcher {
public:
    struct Answer {
        int status = 200;
        std::string body;
    };
    struct Request {
        std::string host;
        uint16_t port;
        std::string path;
        std::string localFile;
        bool anyAnswer;
    };

    // Answers GET `path` on any host; paths not in the table answer 404 with a page.
    void Serve(const std::string& path, std::string body, int status = 200) {
        answers[path] = {status, std::move(body)};
    }

    int Get(const std::string& host, uint16_t port, std::string_view path,
            const std::string& localFile, bool anyAnswer) override {
        requests.push_back({host, port, std::string(path), localFile, anyAnswer});
        if (unreachable) return 0;
        auto it = answers.find(std::string(path));
        Answer a = it != answers.end() ? it->second : Answer{404, "<H1>Not Found</H1>"};
        if (anyAnswer || (a.status >= 200 && a.status < 300))
            std::ofstream(localFile, std::ios::binary) << a.body;
        return a.status;
    }

    std::map<std::string, Answer> answers;
    std::vector<Request> requests;
    bool unreachable = false; // every transfer fails, nothing written
};

} // namespace tavo::test
