// The client socket component: one outgoing TCP connection whose progress arrives as events.
//
// The events keep the asynchronous model of the old socket library: connect, read, write and
// close are posted to the reactor one at a time, read is heard again only after the handler
// has had its turn, and close comes only once every byte before it has been read.
#pragma once

#include "net/SockError.h"
#include "net/SocketReactor.h"

#include <netinet/in.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tavo {

// Codes passed to OnInfo.
enum TSockInfo : int {
    SockInfoCreated = 1,
    SockInfoConnecting = 2,
    SockInfoConnected = 3,
    SockInfoClosedByPeer = 7,
    SockInfoTimedOut = 8,
};

// The events a component asks for (bit n is event bit n).
enum TAsyncOptionsType : unsigned { csoRead = 0, csoWrite = 1, csoOOB = 2 };
using TAsyncOptions = unsigned;
constexpr TAsyncOptions AsyncOption(TAsyncOptionsType o) { return 1u << o; }

// Event bits as the socket library numbered them.
constexpr int FD_READ_EVENT = 1;
constexpr int FD_WRITE_EVENT = 2;
constexpr int FD_OOB_EVENT = 4;
constexpr int FD_CONNECT_EVENT = 16;
constexpr int FD_CLOSE_EVENT = 32;

class TSockCtrl;

// One open attempt, owned by its component.
class TSocket {
public:
    explicit TSocket(TSockCtrl* owner);
    virtual ~TSocket();
    TSocket(const TSocket&) = delete;
    TSocket& operator=(const TSocket&) = delete;

    // Called by the open sequence between resolving the address and asking for events.
    virtual void BeforeSelect() {}

    // Bytes the system accepted; 0 when closed, not connected or the send would block.
    int SendData(const void* buffer, int length);
    // Bytes received; 0 when the peer closed or nothing is there yet.
    int ReceiveData(void* buffer, int maximum);
    void CloseSocketHandle();

    TSockCtrl* Owner() const { return owner_; }
    int Handle() const { return handle_; }
    bool Connected() const { return connected_; }
    const sockaddr_in& AddressRecord() const { return address_; }

private:
    friend class TSockCtrl;
    friend class TClientSocket;

    void WatchForData();
    void WatchForRoom();
    [[noreturn]] void FailConnected();

    TSockCtrl* owner_;
    int handle_ = -1;
    sockaddr_in address_{};
    bool connected_ = false;

    // Emulation of the event model.
    std::uint64_t generation_ = 0;
    int connectErrno_ = 0; // the asynchronous connect failed with this
    bool connecting_ = false;
    bool closePosted_ = false;
    bool roomWatched_ = false;
    bool lastReadFull_ = false; // the last receive filled the handler's buffer
};

class TSockCtrl {
public:
    using InfoEvent = std::function<void(TSockCtrl& sender, TSockInfo code)>;
    using SocketEvent = std::function<void(TSockCtrl& sender, TSocket& socket)>;

    explicit TSockCtrl(SocketReactor& reactor);
    virtual ~TSockCtrl();
    TSockCtrl(const TSockCtrl&) = delete;
    TSockCtrl& operator=(const TSockCtrl&) = delete;

    InfoEvent OnInfo;
    SocketEvent OnDisconnect, OnRead, OnWrite, OnTimeOut;

    const std::string& Host() const { return host_; }
    void SetHost(std::string_view host);
    const std::string& Address() const { return address_; }
    void SetAddress(std::string_view address);
    const std::string& Service() const { return service_; }
    void SetService(std::string_view service);
    std::uint16_t Port() const { return port_; }
    void SetPort(std::uint16_t port);
    std::int16_t TimeOut() const { return timeOut_; }
    void SetTimeOut(int seconds);

    TSocket* Socket() const { return socket_.get(); }
    SocketReactor& Reactor() const { return reactor_; }

    void OpenConnection();
    void CloseConnection();
    bool IsConnected() const;
    void CancelBlockingCall() {}

protected:
    virtual void SocketClosed(TSocket&) {}
    virtual void HandleSocketMessage(int event) = 0;
    virtual TAsyncOptions SelectedEvents() const { return 0; }

    void FireInfo(TSockInfo code) {
        if (OnInfo) OnInfo(*this, code);
    }
    void Fire(const SocketEvent& event) {
        if (event && socket_) event(*this, *socket_);
    }
    void ArmTimeOut();
    void DisarmTimeOut();

private:
    friend class TSocket;
    friend struct SocketUnit;

    void PostEvent(std::uint64_t generation, int event);
    void Dispatch(std::uint64_t generation, int event);
    void OnReadable(std::uint64_t generation);
    void OnConnectDone(std::uint64_t generation);
    void Tick();

    SocketReactor& reactor_;
    std::shared_ptr<TSockCtrl*> alive_;
    std::string host_;
    std::string address_ = "0.0.0.0";
    std::string service_;
    std::uint16_t port_ = 0;
    std::int16_t timeOut_ = 0;
    std::int16_t countdown_ = 0;
    bool armed_ = false;
    std::unique_ptr<TSocket> socket_;
    std::uint64_t nextGeneration_ = 1;
    int queued_ = 0; // events posted and not yet delivered
};

class TClientSocket : public TSockCtrl {
public:
    explicit TClientSocket(SocketReactor& reactor);

    SocketEvent OnConnect;
    TAsyncOptions Options = AsyncOption(csoRead) | AsyncOption(csoWrite);

protected:
    void HandleSocketMessage(int event) override;
    TAsyncOptions SelectedEvents() const override { return Options; }
};

} // namespace tavo
