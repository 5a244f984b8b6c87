// The text cursor's shape, which terminals set with DECSCUSR (CSI n SP q).
#pragma once

#include <string_view>

namespace Hosts {

enum class CursorShape { Underline, Block };

// A cursor starting in the top half of the cell is a block; the PC's usual
// scan lines 6-7 are an underline.
CursorShape CursorShapeOf(int startLine, int stopLine);

// The DECSCUSR parameter: the PC's cursor blinks.
int CursorStyleParameter(CursorShape shape);

// Terminals whose descriptions lack Ss but which take DECSCUSR.
bool KnownToTakeCursorStyle(std::string_view term);

}  // namespace Hosts
