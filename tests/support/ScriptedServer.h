// A one-connection-at-a-time loopback server for tests, answering from a script: the bytes to
// send, in pieces, and whether to close early. Used where a real server cannot misbehave.
#pragma once

#include "Loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavo::test {

class ScriptedServer {
public:
    struct Script {
        std::vector<std::string> pieces; // sent one after the other
        bool readRequestFirst = true;    // read up to the empty line before answering
        size_t readBodyBytes = 0;        // then read this many bytes more ...
        bool answerBeforeBody = false;   // ... after the answer instead of before it
        int pauseMs = 0;                 // between the pieces
        int answeredConnections = -1;    // later connections are closed unanswered (-1: none)
        // When set, the answer to each whole request (head and the body its Content-length
        // declares), in place of `pieces`.
        std::function<std::vector<std::string>(const std::string& request)> answer = nullptr;
    };

    explicit ScriptedServer(Script script) : script_(std::move(script)) {
        listener_ = ListenOnLoopback(port_);
        thread_ = std::thread([this] { Serve(); });
    }
    ~ScriptedServer() {
        stop_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        if (thread_.joinable()) thread_.join();
    }
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::uint16_t port() const { return port_; }
    std::string request() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return request_;
    }
    std::string body() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return body_;
    }
    int connections() const { return connections_; }
    // Every request answered through Script::answer, whole, in order.
    std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    void Serve() {
        while (!stop_) {
            int c = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) return;
            ++connections_;
            std::string got;
            char buf[65536];
            if (script_.readRequestFirst) {
                while (got.find("\r\n\r\n") == std::string::npos) {
                    ssize_t n = ::recv(c, buf, sizeof buf, 0);
                    if (n <= 0) break;
                    got.append(buf, static_cast<size_t>(n));
                }
            }
            size_t headEnd = got.find("\r\n\r\n");
            std::string head = headEnd == std::string::npos ? got : got.substr(0, headEnd + 4);
            std::string body = headEnd == std::string::npos ? "" : got.substr(headEnd + 4);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                request_ = head;
            }
            if (script_.answeredConnections >= 0 && connections_ > script_.answeredConnections) {
                // The end goes first and what the client still sends is read, so the client
                // sees an orderly close rather than a reset.
                timeval wait{2, 0};
                ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
                ::shutdown(c, SHUT_WR);
                while (::recv(c, buf, sizeof buf, 0) > 0) {}
                ::close(c);
                continue;
            }
            auto readBody = [&] {
                while (body.size() < script_.readBodyBytes) {
                    ssize_t n = ::recv(c, buf, sizeof buf, 0);
                    if (n <= 0) break;
                    body.append(buf, static_cast<size_t>(n));
                }
            };
            if (!script_.answerBeforeBody) readBody();
            std::vector<std::string> pieces = script_.pieces;
            if (script_.answer) {
                size_t at = head.find("Content-length:");
                size_t want = at == std::string::npos ? 0 : std::stoul(head.substr(at + 15));
                while (body.size() < want) {
                    ssize_t n = ::recv(c, buf, sizeof buf, 0);
                    if (n <= 0) break;
                    body.append(buf, static_cast<size_t>(n));
                }
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    requests_.push_back(head + body);
                }
                pieces = script_.answer(head + body);
            }
            bool peerGone = false;
            for (const std::string& piece : pieces) {
                size_t done = 0;
                while (done < piece.size() && !stop_) {
                    ssize_t n = ::send(c, piece.data() + done, piece.size() - done, MSG_NOSIGNAL);
                    if (n <= 0) {
                        peerGone = true;
                        break;
                    }
                    done += static_cast<size_t>(n);
                }
                if (peerGone || stop_) break;
                if (script_.pauseMs)
                    std::this_thread::sleep_for(std::chrono::milliseconds(script_.pauseMs));
            }
            if (script_.answerBeforeBody) readBody();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                body_ = body;
            }
            ::close(c);
        }
    }

    Script script_;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::string request_;
    std::string body_;
    std::vector<std::string> requests_;
};

} // namespace tavo::test
