// Facts about the running program that logic needs without a toolkit.
#pragma once

#include <cstdint>

namespace tavo {

// A number that tells this running instance from any other at the same time (the
// process id), the stand-in for the original platform's instance handle.
uint32_t CurrentInstanceNumber();

} // namespace tavo
