// Fuzz targets show no boxes: every message is dropped and every question answered No.
#pragma once

#include "document/Messages.h"

#include <string>

namespace tavo::test {

struct SilentSink : MessageSink {
    int Show(MessageKind, const std::string&, const std::string&, bool) override { return IDNO; }
};

inline void SilenceMessages() {
    static SilentSink sink;
    SetMessageSink(&sink);
}

} // namespace tavo::test
