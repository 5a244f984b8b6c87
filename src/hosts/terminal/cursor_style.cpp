/*
 * Turns the cursor's start line into a shape and the shape into its blinking DECSCUSR parameter,
 * and recognises terminals by name.
 */
#include "hosts/terminal/cursor_style.h"

#include <array>

namespace Hosts {

CursorShape CursorShapeOf(int startLine, int /*stopLine*/) {
  return startLine <= 4 ? CursorShape::Block : CursorShape::Underline;
}

int CursorStyleParameter(CursorShape shape) { return shape == CursorShape::Block ? 1 : 3; }

bool KnownToTakeCursorStyle(std::string_view term) {
  constexpr std::array<std::string_view, 12> Prefixes = {
      "xterm", "tmux", "screen", "foot", "alacritty", "kitty", "wezterm", "vte", "gnome", "konsole",
      "rxvt-unicode", "st-"};
  for (const std::string_view prefix : Prefixes) {
    // A prefix is enough, so "xterm-256color" matches; the hyphen in "st-" keeps out longer names
    // like "stterm".
    if (term.starts_with(prefix)) return true;
  }
  return false;
}

}  // namespace Hosts
