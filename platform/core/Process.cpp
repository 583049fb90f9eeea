// Facts about the running program.
#include "platform/core/Process.h"

#include <unistd.h>

namespace tavo {

uint32_t CurrentInstanceNumber() { return static_cast<uint32_t>(getpid()); }

} // namespace tavo
