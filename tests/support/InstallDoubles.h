// Doubles of the installation's seams: prompts that answer from a script and record what
// was shown, and a platform that serves files from memory and records the program group's
// commands (failing a chosen one).
#pragma once

#include "installer/InstallProcedure.h"

#include "document/Messages.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavo::test {

class ScriptedPrompts : public InstallPrompts {
public:
    // Every box and question, in order: "info: <text>" or "ask: <text>"; disk prompts are
    // "disk: <path> | <message>".
    std::vector<std::string> shown;
    // shown and the file texts together, in the order they came.
    std::vector<std::string> events;
    std::deque<int> answers;                      // questions get IDYES when it runs out
    std::deque<std::optional<std::string>> disks; // paths given at the disk prompt
    std::vector<int> gauges;
    std::string versionText;
    std::vector<std::string> fileTexts;
    int busyStarts = 0;
    bool busy = false;
    bool gaugeShown = false;
    std::function<void()> onKeepAlive;

    void ShowInstallInfo(std::string_view text) override { Shown("info: " + S(text)); }
    int AskInstallYesNo(std::string_view text) override {
        Shown("ask: " + S(text));
        if (answers.empty()) return IDYES;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<std::string> AskForDisk(std::string_view path,
                                          std::string_view message) override {
        Shown("disk: " + S(path) + " | " + S(message));
        if (disks.empty()) return std::nullopt;
        auto d = disks.front();
        disks.pop_front();
        return d;
    }
    void ShowGauge(bool s) override { gaugeShown = s; }
    void SetGauge(int percent) override { gauges.push_back(percent); }
    void SetVersionText(std::string_view t) override { versionText = S(t); }
    void SetFileText(std::string_view t) override {
        if (t.empty()) return;
        fileTexts.push_back(S(t));
        events.push_back("file: " + S(t));
    }
    void SetBusy(bool b) override {
        if (b && !busy) ++busyStarts;
        busy = b;
    }
    void KeepAlive() override {
        if (onKeepAlive) onKeepAlive();
    }

private:
    static std::string S(std::string_view t) { return std::string(t); }
    void Shown(std::string text) {
        events.push_back(text);
        shown.push_back(std::move(text));
    }
};

// A program manager that writes down every command it is sent.
class RecordingProgramGroup : public ProgramGroupLink {
public:
    RecordingProgramGroup(std::vector<std::string>& transcript, std::string failing)
        : transcript_(transcript), failing_(std::move(failing)) {}
    bool Execute(const std::string& command) override {
        transcript_.push_back(command);
        return command != failing_;
    }

private:
    std::vector<std::string>& transcript_;
    std::string failing_;
};

class RecordingPlatform : public InstallPlatform {
public:
    struct Answer {
        int status = 200;
        std::string body;
    };
    std::map<std::string, Answer> files; // by request path
    std::vector<std::string> requests;   // "GET <path> -> <local file>"
    std::string host;
    std::uint16_t port = 0;
    std::vector<std::string> transcript; // the program group's commands
    std::string failingCommand;          // refused when sent
    bool groupUnavailable = false;
    std::string documentProgram;
    std::vector<std::string> registeredPrograms;
    std::function<void(const std::string& path)> onRequest; // may throw, as a transfer can

    void SetServer(const std::string& h, std::uint16_t p) override {
        host = h;
        port = p;
    }
    int FetchServerText(const std::string& path, std::vector<std::string>& lines) override {
        requests.push_back("TEXT " + path);
        if (onRequest) onRequest(path);
        lines.clear();
        auto it = files.find(path);
        if (it == files.end()) return 404;
        std::string text = it->second.body;
        size_t at = 0;
        while (at < text.size()) {
            size_t nl = text.find('\n', at);
            std::string line = text.substr(at, nl == std::string::npos ? nl : nl - at);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            at = nl == std::string::npos ? text.size() : nl + 1;
        }
        return it->second.status;
    }
    int DownloadToFile(const std::string& path, const std::string& localFile) override {
        requests.push_back("GET " + path + " -> " + localFile);
        if (onRequest) onRequest(path);
        auto it = files.find(path);
        if (it == files.end()) return 404;
        if (it->second.status != 200) return it->second.status;
        std::FILE* f = std::fopen(localFile.c_str(), "wb");
        if (!f) return 0;
        std::fwrite(it->second.body.data(), 1, it->second.body.size(), f);
        std::fclose(f);
        return 200;
    }
    std::unique_ptr<ProgramGroupLink> ConnectProgramGroup(const std::string& program) override {
        documentProgram = program;
        if (groupUnavailable) return nullptr;
        return std::make_unique<RecordingProgramGroup>(transcript, failingCommand);
    }
    bool RegisterDocumentType(const std::string& program) override {
        registeredPrograms.push_back(program);
        return true;
    }
};

} // namespace tavo::test
