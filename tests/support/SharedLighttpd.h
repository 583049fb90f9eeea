// One lighttpd for all the tests of a suite: started before the first, stopped after the last.
#pragma once

#include "LighttpdServer.h"

namespace tavo::test {

inline LighttpdServer::Options PlainServer() { return {}; }

template <class Base, LighttpdServer::Options (*MakeOptions)() = PlainServer>
class SharedLighttpd : public Base {
protected:
    static void SetUpTestSuite() { server = new LighttpdServer(MakeOptions()); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    static inline LighttpdServer* server = nullptr;
};

} // namespace tavo::test
