// Shared test helpers (most live in headers).
#include "ScriptedMessageSink.h"
#include "TempDir.h"
