// The client socket component over non-blocking POSIX sockets.
#include "net/ClientSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace tavo {

// State shared by every component of the program, as the socket unit kept it.
struct SocketUnit {
    bool started = false;
    int liveCount = 0;
    SocketReactor* timerReactor = nullptr;
    TimerHandle timer;
    std::vector<TSockCtrl*> armed; // earliest armed first

    static SocketUnit& Get() {
        static SocketUnit unit;
        return unit;
    }

    void Tick() {
        std::vector<TSockCtrl*> visit = armed;
        for (TSockCtrl* c : visit) {
            if (std::find(armed.begin(), armed.end(), c) == armed.end()) continue;
            c->Tick();
        }
    }

    void CleanUp() {
        if (timer && timerReactor) timerReactor->StopTimer(timer);
        timer = {};
        timerReactor = nullptr;
        started = false;
    }
};

// ---- TSocket ----

TSocket::TSocket(TSockCtrl* owner) : owner_(owner) { address_.sin_family = AF_INET; }

TSocket::~TSocket() {
    if (handle_ >= 0) {
        owner_->reactor_.UnwatchRead(handle_);
        owner_->reactor_.UnwatchWrite(handle_);
        ::close(handle_);
        handle_ = -1;
    }
}

void TSocket::CloseSocketHandle() {
    if (!SocketUnit::Get().started || handle_ < 0) return;
    connected_ = false;
    owner_->reactor_.UnwatchRead(handle_);
    owner_->reactor_.UnwatchWrite(handle_);
    ::close(handle_);
    handle_ = -1;
    roomWatched_ = false;
    owner_->SocketClosed(*this);
}

void TSocket::FailConnected() {
    // The connect failed after it was reported: say so, not that a transfer failed.
    std::string name = SocketErrorName(SocketErrorCode(connectErrno_));
    CloseSocketHandle();
    throw ESockError("Apertura fallita: " + name);
}

int TSocket::SendData(const void* buffer, int length) {
    if (handle_ < 0 || !connected_) return 0;
    if (connectErrno_ != 0) FailConnected();
    if (length <= 0) return 0;
    ssize_t n = ::send(handle_, buffer, static_cast<size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0) {
        if (n < length) WatchForRoom();
        return static_cast<int>(n);
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        WatchForRoom();
        return 0;
    }
    CloseSocketHandle();
    throw ESockError("Errore di trasmissione");
}

int TSocket::ReceiveData(void* buffer, int maximum) {
    if (handle_ < 0 || !connected_) throw ESockError("Socket non aperto");
    if (connectErrno_ != 0) FailConnected();
    if (maximum <= 0) return 0;
    ssize_t n = ::recv(handle_, buffer, static_cast<size_t>(maximum), MSG_DONTWAIT);
    if (n >= 0) {
        lastReadFull_ = n == maximum;
        return static_cast<int>(n);
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    CloseSocketHandle();
    throw ESockError("Errore di ricezione");
}

void TSocket::WatchForData() {
    if (handle_ < 0 || closePosted_) return;
    if (!(owner_->SelectedEvents() & AsyncOption(csoRead))) return;
    std::uint64_t gen = generation_;
    TSockCtrl* owner = owner_;
    owner_->reactor_.WatchRead(handle_, [owner, gen] { owner->OnReadable(gen); });
}

void TSocket::WatchForRoom() {
    // A send that did not take everything is followed by a write event once there is room,
    // so a handler that sends in pieces always hears when to go on.
    if (handle_ < 0 || roomWatched_) return;
    if (!(owner_->SelectedEvents() & AsyncOption(csoWrite))) return;
    roomWatched_ = true;
    std::uint64_t gen = generation_;
    TSockCtrl* owner = owner_;
    int fd = handle_;
    owner_->reactor_.WatchWrite(fd, [owner, gen, fd] {
        owner->reactor_.UnwatchWrite(fd);
        TSocket* s = owner->socket_.get();
        if (!s || s->generation_ != gen) return;
        s->roomWatched_ = false;
        owner->PostEvent(gen, FD_WRITE_EVENT);
    });
}

// ---- TSockCtrl ----

TSockCtrl::TSockCtrl(SocketReactor& reactor)
    : reactor_(reactor), alive_(std::make_shared<TSockCtrl*>(this)) {
    SocketUnit& unit = SocketUnit::Get();
    if (!unit.started) {
        unit.liveCount = 0;
        unit.started = true;
    }
    ++unit.liveCount;
}

TSockCtrl::~TSockCtrl() {
    DisarmTimeOut();
    socket_.reset();
    SocketUnit& unit = SocketUnit::Get();
    if (--unit.liveCount < 1) unit.CleanUp();
}

void TSockCtrl::SetHost(std::string_view host) {
    host_ = std::string(host.substr(0, 255));
    address_.clear();
}
void TSockCtrl::SetAddress(std::string_view address) {
    address_ = std::string(address.substr(0, 255));
    host_.clear();
}
void TSockCtrl::SetService(std::string_view service) {
    service_ = std::string(service.substr(0, 255));
    port_ = 0;
}
void TSockCtrl::SetPort(std::uint16_t port) {
    port_ = port;
    service_.clear();
}
void TSockCtrl::SetTimeOut(int seconds) {
    timeOut_ = static_cast<std::int16_t>(std::clamp(seconds, 0, 32767));
}

bool TSockCtrl::IsConnected() const { return socket_ && socket_->connected_; }

void TSockCtrl::CloseConnection() {
    if (!socket_) throw ESockError("Non aperto!");
    DisarmTimeOut();
    socket_->CloseSocketHandle();
}

void TSockCtrl::OpenConnection() {
    if (IsConnected()) throw ESockError("G\xE0 aperto!");
    socket_.reset();
    socket_ = std::make_unique<TSocket>(this);
    TSocket& s = *socket_;
    s.generation_ = nextGeneration_++;
    if (!SocketUnit::Get().started) throw ESockError("WINSOCK non disponibile");
    if (s.connected_) throw ESockError("Non posso aprire un socket gi\xE0 aperto");

    s.handle_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s.handle_ < 0) throw ESockError("Non posso creare un nuovo socket");

    FireInfo(SockInfoCreated);
    ArmTimeOut();
    try {
        if (!host_.empty()) {
            addrinfo hints{};
            hints.ai_family = AF_INET;
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* found = nullptr;
            if (::getaddrinfo(host_.c_str(), nullptr, &hints, &found) != 0 || !found)
                throw ESockError("Non riesco a trovare l'host " + host_);
            s.address_.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
            ::freeaddrinfo(found);
            char dotted[INET_ADDRSTRLEN] = {};
            ::inet_ntop(AF_INET, &s.address_.sin_addr, dotted, sizeof dotted);
            address_ = dotted; // Host stays as it was
        } else if (address_.empty()) {
            throw ESockError("Non \xE8 stato specificato nessun indirizzo");
        } else if (address_ == "0.0.0.0") {
            s.address_.sin_addr.s_addr = htonl(INADDR_ANY);
        } else {
            s.address_.sin_addr.s_addr = ::inet_addr(address_.c_str());
        }
        if (!service_.empty()) {
            servent* se = ::getservbyname(service_.c_str(), "tcp");
            if (!se) throw ESockError("Non riesco a trovare la porta per il servizio " + service_);
            s.address_.sin_port = static_cast<in_port_t>(se->s_port);
        } else {
            s.address_.sin_port = htons(port_);
        }
        DisarmTimeOut();
        s.BeforeSelect();
        ArmTimeOut();
        FireInfo(SockInfoConnecting);

        int rc =
            ::connect(s.handle_, reinterpret_cast<const sockaddr*>(&s.address_), sizeof s.address_);
        if (rc != 0 && errno != EINPROGRESS && errno != EAGAIN) {
            int err = errno;
            s.CloseSocketHandle();
            throw ESockError("Apertura fallita: " + SocketErrorName(SocketErrorCode(err)));
        }
        s.connecting_ = true;
        std::uint64_t gen = s.generation_;
        if (rc == 0) {
            reactor_.Post([token = std::weak_ptr<TSockCtrl*>(alive_), gen] {
                if (auto p = token.lock()) (*p)->OnConnectDone(gen);
            });
        } else {
            reactor_.WatchWrite(s.handle_, [this, gen] { OnConnectDone(gen); });
        }
    } catch (...) {
        if (socket_) socket_->CloseSocketHandle();
        DisarmTimeOut();
        throw;
    }
}

void TSockCtrl::OnConnectDone(std::uint64_t generation) {
    TSocket* s = socket_.get();
    if (!s || s->generation_ != generation || s->handle_ < 0 || !s->connecting_) return;
    reactor_.UnwatchWrite(s->handle_);
    s->connecting_ = false;
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(s->handle_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    s->connectErrno_ = err;
    // A failed connect is still announced as a connection; the first send or receive tells.
    PostEvent(generation, FD_CONNECT_EVENT);
    if (err == 0) {
        if (SelectedEvents() & AsyncOption(csoWrite)) PostEvent(generation, FD_WRITE_EVENT);
        s->WatchForData();
    }
}

void TSockCtrl::OnReadable(std::uint64_t generation) {
    TSocket* s = socket_.get();
    if (!s || s->generation_ != generation || s->handle_ < 0) return;
    reactor_.UnwatchRead(s->handle_);
    char probe;
    ssize_t n = ::recv(s->handle_, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) {
        // With nothing of this socket still queued, the read is delivered from here: this
        // callback already runs from the loop, alone, so the order of events is the same.
        if (queued_ == 0) Dispatch(generation, FD_READ_EVENT);
        else PostEvent(generation, FD_READ_EVENT);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        s->WatchForData();
    } else {
        // End of stream (or reset) with nothing left unread.
        s->closePosted_ = true;
        PostEvent(generation, FD_CLOSE_EVENT);
    }
}

void TSockCtrl::PostEvent(std::uint64_t generation, int event) {
    ++queued_;
    reactor_.Post([token = std::weak_ptr<TSockCtrl*>(alive_), generation, event] {
        if (auto p = token.lock()) {
            --(*p)->queued_;
            (*p)->Dispatch(generation, event);
        }
    });
}

void TSockCtrl::Dispatch(std::uint64_t generation, int event) {
    TSocket* s = socket_.get();
    // Events of a closed or replaced socket are dropped.
    if (!s || s->generation_ != generation || s->handle_ < 0) return;
    if (event != FD_READ_EVENT) {
        HandleSocketMessage(event);
        return;
    }
    // While the handler fills its buffer there is more to read, and the next read event
    // follows at once, as it did when the system posted one after every full receive; a few
    // turns, then back to the loop so that the window and the stop button stay alive.
    for (int turn = 0;; ++turn) {
        s->lastReadFull_ = false;
        HandleSocketMessage(FD_READ_EVENT);
        s = socket_.get();
        if (!s || s->generation_ != generation || s->handle_ < 0) return;
        if (!s->lastReadFull_ || turn >= 15 || queued_ > 0) break;
    }
    // Reading again is asked for after the handler had its turn, also when it left data.
    s->WatchForData();
}

// ---- time-out ----

void TSockCtrl::ArmTimeOut() {
    if (timeOut_ == 0 || !OnTimeOut) return;
    SocketUnit& unit = SocketUnit::Get();
    if (armed_) DisarmTimeOut();
    if (!unit.timer) {
        unit.timerReactor = &reactor_;
        unit.timer = reactor_.StartTimer(1000, [] { SocketUnit::Get().Tick(); });
    }
    unit.armed.push_back(this);
    countdown_ = timeOut_;
    armed_ = true;
}

void TSockCtrl::DisarmTimeOut() {
    if (!armed_) return;
    SocketUnit& unit = SocketUnit::Get();
    unit.armed.erase(std::remove(unit.armed.begin(), unit.armed.end(), this), unit.armed.end());
    armed_ = false;
    if (unit.armed.empty() && unit.timer) {
        unit.timerReactor->StopTimer(unit.timer);
        unit.timer = {};
        unit.timerReactor = nullptr;
    }
}

void TSockCtrl::Tick() {
    if (countdown_ > 0) --countdown_;
    if (countdown_ == 0) {
        DisarmTimeOut();
        FireInfo(SockInfoTimedOut);
        Fire(OnTimeOut);
    }
}

// ---- TClientSocket ----

TClientSocket::TClientSocket(SocketReactor& reactor) : TSockCtrl(reactor) {}

void TClientSocket::HandleSocketMessage(int event) {
    switch (event) {
    case FD_CONNECT_EVENT:
        Socket()->connected_ = true;
        DisarmTimeOut();
        FireInfo(SockInfoConnected);
        Fire(OnConnect);
        break;
    case FD_CLOSE_EVENT:
        if (!Socket()->connected_) break;
        Fire(OnDisconnect);
        DisarmTimeOut();
        FireInfo(SockInfoClosedByPeer);
        break;
    case FD_READ_EVENT: Fire(OnRead); break;
    case FD_WRITE_EVENT: Fire(OnWrite); break;
    default: break;
    }
}

} // namespace tavo
