// The system's pointer on the virtual display, as the server draws it.
#pragma once

#include <optional>

namespace XvfbTest {

// Whether the pointer the server shows has any pixel that is not clear;
// nothing if the display cannot tell (no XFIXES).
std::optional<bool> SystemPointerShown();

}  // namespace XvfbTest
