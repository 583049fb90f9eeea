// The socket component at the reactor seam: event order, close after the last read, the
// time-out, and the errors it raises.
#include "net/ClientSocket.h"

#include "Loopback.h"
#include "ManualReactor.h"
#include "ScriptedServer.h"

#include <cerrno>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace tavo;
using namespace tavo::test;

namespace {

struct Recorder {
    std::vector<std::string> events;
    size_t bytesRead = 0;
    size_t bytesAtClose = 0;
    int readChunk = 1000;

    void Attach(TClientSocket& s) {
        s.OnInfo = [this](TSockCtrl&, TSockInfo code) {
            events.push_back("info" + std::to_string(code));
        };
        s.OnConnect = [this](TSockCtrl&, TSocket&) { events.push_back("connect"); };
        s.OnWrite = [this](TSockCtrl&, TSocket&) {
            if (events.empty() || events.back() != "write") events.push_back("write");
        };
        s.OnRead = [this](TSockCtrl&, TSocket& so) {
            if (events.empty() || events.back() != "read") events.push_back("read");
            std::vector<char> buf(static_cast<size_t>(readChunk));
            bytesRead += static_cast<size_t>(so.ReceiveData(buf.data(), readChunk));
        };
        s.OnDisconnect = [this](TSockCtrl& c, TSocket&) {
            events.push_back("disconnect");
            bytesAtClose = bytesRead;
            c.CloseConnection();
        };
    }
};

// A loopback listener that resets the connections it accepts (SO_LINGER 0): the peer then
// sees a connection reset, not an orderly close.
class ResettingListener {
public:
    ResettingListener() : fd_(ListenOnLoopback(port_)) {}
    ~ResettingListener() { ::close(fd_); }
    std::uint16_t port() const { return port_; }
    void ResetOne() {
        int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        linger now{1, 0};
        ::setsockopt(c, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        ::close(c);
        // The reset travels over loopback at once; give it a moment all the same.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

private:
    std::uint16_t port_ = 0; // before fd_, which sets it
    int fd_ = -1;
};

std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ESockError& e) {
        return e.what();
    }
    return "(none)";
}

} // namespace

TEST(ClientSocket, EventOrderAndCloseOnlyAfterEveryByteIsRead) {
    std::string answer(100000, 'x');
    ScriptedServer server({{answer}, false});
    ManualReactor reactor;
    TClientSocket socket(reactor);
    Recorder rec;
    rec.Attach(socket);
    socket.SetAddress("127.0.0.1");
    socket.SetPort(server.port());

    socket.OpenConnection();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"info1", "info2"}));
    EXPECT_FALSE(socket.IsConnected());

    ASSERT_TRUE(
        reactor.RunUntil([&] { return !rec.events.empty() && rec.events.back() == "info7"; }));
    EXPECT_EQ(rec.events, (std::vector<std::string>{"info1", "info2", "info3", "connect", "write",
                                                    "read", "disconnect", "info7"}));
    // The reader took 1000 bytes a turn and still saw every byte before the close.
    EXPECT_EQ(rec.bytesAtClose, answer.size());
    EXPECT_EQ(socket.Socket()->Handle(), -1);
    EXPECT_FALSE(reactor.Watching(socket.Socket()->Handle()));
}

TEST(ClientSocket, SendsAndPeerReceivesEverything) {
    ScriptedServer server({{"ok"}, true, 300000});
    ManualReactor reactor;
    TClientSocket socket(reactor);
    socket.SetAddress("127.0.0.1");
    socket.SetPort(server.port());
    std::string data = "HEAD\r\n\r\n" + std::string(300000, 'd');
    size_t sent = 0;
    bool closed = false;
    socket.OnWrite = [&](TSockCtrl&, TSocket& so) {
        while (sent < data.size()) {
            int n = so.SendData(data.data() + sent,
                                static_cast<int>(std::min<size_t>(32000, data.size() - sent)));
            if (n == 0) return; // a write event follows when there is room again
            sent += static_cast<size_t>(n);
        }
    };
    socket.OnRead = [&](TSockCtrl&, TSocket& so) {
        char buf[64];
        so.ReceiveData(buf, sizeof buf);
    };
    socket.OnDisconnect = [&](TSockCtrl& c, TSocket&) {
        closed = true;
        c.CloseConnection();
    };
    socket.OpenConnection();
    ASSERT_TRUE(reactor.RunUntil([&] { return closed; }));
    EXPECT_EQ(sent, data.size());
    EXPECT_EQ(server.body().size(), 300000u);
}

TEST(ClientSocket, RefusedConnectIsAnnouncedThenFailsWithItsOwnMessage) {
    ManualReactor reactor;
    TClientSocket socket(reactor);
    Recorder rec;
    rec.Attach(socket);
    std::string error;
    socket.OnWrite = nullptr;
    socket.OnConnect = [&](TSockCtrl&, TSocket& so) {
        rec.events.push_back("connect");
        try {
            so.SendData("x", 1);
        } catch (const ESockError& e) {
            error = e.what();
        }
    };
    socket.SetAddress("127.0.0.1");
    socket.SetPort(ClosedLoopbackPort());
    socket.OpenConnection();
    ASSERT_TRUE(reactor.RunUntil([&] { return !error.empty(); }));
    EXPECT_EQ(rec.events, (std::vector<std::string>{"info1", "info2", "info3", "connect"}));
    EXPECT_EQ(error, "Apertura fallita: WSAECONNREFUSED");
    EXPECT_EQ(socket.Socket()->Handle(), -1);
}

TEST(ClientSocket, TimeOutFiresOnlyWhenArmed) {
    ScriptedServer server({{}, false});
    ManualReactor reactor;
    {
        TClientSocket quiet(reactor);
        quiet.SetAddress("127.0.0.1");
        quiet.SetPort(server.port());
        quiet.SetTimeOut(2);
        quiet.OpenConnection(); // no OnTimeOut: nothing is armed
        EXPECT_EQ(reactor.TimerCount(), 0u);
    }
    TClientSocket socket(reactor);
    Recorder rec;
    rec.Attach(socket);
    bool timedOut = false;
    socket.OnTimeOut = [&](TSockCtrl&, TSocket&) {
        rec.events.push_back("timeout");
        timedOut = true;
    };
    socket.SetAddress("127.0.0.1");
    socket.SetPort(server.port());
    socket.SetTimeOut(2);
    socket.OpenConnection();
    EXPECT_EQ(reactor.TimerCount(), 1u);
    reactor.Advance(1000);
    EXPECT_FALSE(timedOut);
    reactor.Advance(1000); // before the connect is even looked at
    EXPECT_TRUE(timedOut);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"info1", "info2", "info8", "timeout"}));
    EXPECT_EQ(reactor.TimerCount(), 0u);

    // A connection made in time disarms it.
    socket.CloseConnection();
    rec.events.clear();
    socket.OpenConnection();
    ASSERT_TRUE(reactor.RunUntil([&] { return socket.IsConnected(); }));
    EXPECT_EQ(reactor.TimerCount(), 0u);
    socket.CloseConnection();
}

TEST(ClientSocket, EventsOfAClosedSocketAreDropped) {
    ScriptedServer server({{"data"}, false});
    ManualReactor reactor;
    TClientSocket socket(reactor);
    int disconnects = 0;
    socket.OnRead = [&](TSockCtrl&, TSocket& so) {
        char buf[16];
        so.ReceiveData(buf, sizeof buf);
    };
    socket.OnDisconnect = [&](TSockCtrl&, TSocket&) { ++disconnects; };
    socket.SetAddress("127.0.0.1");
    socket.SetPort(server.port());
    socket.OpenConnection();
    ASSERT_TRUE(reactor.RunUntil([&] { return socket.IsConnected(); }));
    // The close event is queued; the owner closes the socket before it is delivered.
    for (int i = 0; i < 400 && reactor.PostedCount() == 0; ++i) reactor.PollOnce(5);
    ASSERT_EQ(reactor.PostedCount(), 1u);
    socket.CloseConnection();
    reactor.RunPosted();
    EXPECT_EQ(disconnects, 0);
}

TEST(ClientSocket, OpenAndCloseErrors) {
    ManualReactor reactor;
    TClientSocket socket(reactor);
    auto message = [](auto&& f) {
        try {
            f();
        } catch (const ESockError& e) {
            return std::string(e.what());
        }
        return std::string("(none)");
    };
    EXPECT_EQ(message([&] { socket.CloseConnection(); }), "Non aperto!");
    socket.SetAddress("");
    EXPECT_EQ(message([&] { socket.OpenConnection(); }),
              "Non \xE8 stato specificato nessun indirizzo");
    socket.SetAddress("127.0.0.1");
    socket.SetService("no-such-service-here");
    EXPECT_EQ(message([&] { socket.OpenConnection(); }),
              "Non riesco a trovare la porta per il servizio no-such-service-here");
    EXPECT_EQ(socket.Socket()->Handle(), -1);

    ScriptedServer server({{}, false});
    socket.SetPort(server.port());
    socket.OpenConnection();
    ASSERT_TRUE(reactor.RunUntil([&] { return socket.IsConnected(); }));
    EXPECT_EQ(message([&] { socket.OpenConnection(); }), "G\xE0 aperto!");
    socket.CloseConnection();
    char buf[4];
    EXPECT_EQ(socket.Socket()->SendData("x", 1), 0);
    EXPECT_EQ(message([&] { socket.Socket()->ReceiveData(buf, 4); }), "Socket non aperto");
}

TEST(ClientSocket, LookupSendAndReceiveFailuresGiveTheirMessages) {
    struct Case {
        const char* name;
        bool connect; // connected, then reset by the peer
        std::function<void(TClientSocket&)> action;
        const char* message;
    } cases[] = {
        // An empty label is refused before any resolver is asked, so nothing leaves the host.
        {"unknown host", false,
         [](TClientSocket& s) {
             s.SetHost("bad..host");
             s.OpenConnection();
         },
         "Non riesco a trovare l'host bad..host"},
        {"send after a reset", true, [](TClientSocket& s) { s.Socket()->SendData("x", 1); },
         "Errore di trasmissione"},
        {"receive after a reset", true,
         [](TClientSocket& s) {
             char buf[16];
             s.Socket()->ReceiveData(buf, sizeof buf);
         },
         "Errore di ricezione"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualReactor reactor;
        TClientSocket socket(reactor);
        ResettingListener peer;
        socket.SetAddress("127.0.0.1");
        socket.SetPort(peer.port());
        if (c.connect) {
            socket.OpenConnection();
            ASSERT_TRUE(reactor.RunUntil([&] { return socket.IsConnected(); }));
            peer.ResetOne();
        }
        EXPECT_EQ(MessageOf([&] { c.action(socket); }), c.message);
        EXPECT_EQ(socket.Socket()->Handle(), -1);
        EXPECT_FALSE(socket.IsConnected());
    }
}

TEST(ClientSocket, SettersClearTheirPartner) {
    ManualReactor reactor;
    TClientSocket s(reactor);
    EXPECT_EQ(s.Address(), "0.0.0.0");
    s.SetHost("server");
    EXPECT_EQ(s.Address(), "");
    s.SetAddress("10.0.0.1");
    EXPECT_EQ(s.Host(), "");
    s.SetPort(8080);
    s.SetService("http");
    EXPECT_EQ(s.Port(), 0);
    s.SetPort(81);
    EXPECT_EQ(s.Service(), "");
    s.SetTimeOut(-5);
    EXPECT_EQ(s.TimeOut(), 0);
}

TEST(SocketErrorNames, CodesAndErrno) {
    EXPECT_EQ(SocketErrorName(10061), "WSAECONNREFUSED");
    EXPECT_EQ(SocketErrorName(10009), "WSAEBADF");
    EXPECT_EQ(SocketErrorName(10071), "WSAEREMOTE");
    EXPECT_EQ(SocketErrorName(10093), "WSANOTINITIALISED");
    EXPECT_EQ(SocketErrorName(11001), "WSAHOST_NOT_FOUND");
    EXPECT_EQ(SocketErrorName(10013), "");
    EXPECT_EQ(SocketErrorName(10090), "");
    EXPECT_EQ(SocketErrorCode(ECONNREFUSED), 10061);
    EXPECT_EQ(SocketErrorCode(ENETUNREACH), 10051);
    EXPECT_EQ(SocketErrorCode(EAGAIN), 10035);
}
