// The window's keys, by their place on the keyboard, as the PC's US
// keyboard types them (the machine's table), with the game's lock toggles.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "hosts/window/window_keys.h"

namespace {

using Pc::BiosKey;

// What the machine makes of a press the window reports, with the flags as
// the keyboard holds them; the toggle a press turns goes into them.
std::optional<BiosKey> KeyOfPress(SDL_Scancode scancode, Uint16 modifiers, Pc::Keyboard& keyboard) {
  // A scancode without a place ends here, before any toggle can turn.
  const std::optional<Pc::KeyPlace> place = Hosts::PlaceOfScancode(scancode);
  if (!place) return std::nullopt;
  const Pc::Modifiers held = Hosts::ModifiersOf(modifiers);
  // Worked out before the toggle turns, so a lock key's press is judged by the flags as they stood
  // when it went down.
  const std::optional<BiosKey> key = Pc::KeystrokeAt(*place, held, keyboard.ShiftFlags());
  // Independent of the key above: a press may give a key, turn a toggle, do both as Ins does, or
  // do neither.
  if (const auto toggle = Pc::ToggleAt(*place, keyboard.ShiftFlags(), held.shift)) keyboard.PressToggleKey(*toggle);
  return key;
}

// Each expected key is a pair of character and scan code, with character 0 for keys that type
// none, such as Up as {0, 72}. The pairs are compared whole, so Ctrl+h {8, 35} and Backspace {8,
// 14} differ though both carry character 8.
TEST(WindowKeysTest, PressesTypeThePcsKeys) {
  constexpr std::uint8_t Caps = Pc::ToggleBits::CapsLock;
  constexpr std::uint8_t Num = Pc::ToggleBits::NumLock;
  struct Case {
    const char* name;
    SDL_Scancode scancode;
    // Only Shift, Ctrl and Alt come in this way; the locks are given in the flags, because the
    // machine keeps its own.
    Uint16 modifiers;
    std::uint8_t flags;
    std::optional<BiosKey> key;
  };
  // Shift undoes a lock instead of adding to it: with Caps Lock on, Shift+a is 'a' again, and with
  // Num Lock on, Shift+keypad 4 is the arrow {0, 75}. Caps Lock touches letters only, so 1 stays
  // '1' and Shift+` is still '~'.
  const Case cases[] = {
      {"a", SDL_SCANCODE_A, KMOD_NONE, 0, BiosKey{'a', 30}},
      {"Shift+a", SDL_SCANCODE_A, KMOD_LSHIFT, 0, BiosKey{'A', 30}},
      {"a with Caps Lock", SDL_SCANCODE_A, KMOD_NONE, Caps, BiosKey{'A', 30}},
      {"Shift+a with Caps Lock", SDL_SCANCODE_A, KMOD_RSHIFT, Caps, BiosKey{'a', 30}},
      {"1 with Caps Lock", SDL_SCANCODE_1, KMOD_NONE, Caps, BiosKey{'1', 2}},
      {"Shift+1", SDL_SCANCODE_1, KMOD_LSHIFT, 0, BiosKey{'!', 2}},
      {"Shift+'", SDL_SCANCODE_APOSTROPHE, KMOD_LSHIFT, 0, BiosKey{'"', 40}},
      {"Shift+` with Caps Lock", SDL_SCANCODE_GRAVE, KMOD_LSHIFT, Caps, BiosKey{'~', 41}},
      // The key beside the left Shift outside the US: its own place.
      {"the 102nd key", SDL_SCANCODE_NONUSBACKSLASH, KMOD_NONE, 0, BiosKey{'\\', 86}},
      {"Shift+the 102nd key", SDL_SCANCODE_NONUSBACKSLASH, KMOD_LSHIFT, 0, BiosKey{'|', 86}},
      {"Ctrl+c", SDL_SCANCODE_C, KMOD_LCTRL, 0, BiosKey{3, 46}},
      {"Ctrl+h is no Backspace", SDL_SCANCODE_H, KMOD_RCTRL, 0, BiosKey{8, 35}},
      {"Alt+x", SDL_SCANCODE_X, KMOD_LALT, 0, BiosKey{0, 45}},
      {"Alt+1", SDL_SCANCODE_1, KMOD_LALT, 0, BiosKey{0, 120}},
      {"space", SDL_SCANCODE_SPACE, KMOD_NONE, 0, BiosKey{' ', 57}},
      {"Enter", SDL_SCANCODE_RETURN, KMOD_NONE, 0, BiosKey{13, 28}},
      {"Esc", SDL_SCANCODE_ESCAPE, KMOD_NONE, 0, BiosKey{27, 1}},
      {"Backspace", SDL_SCANCODE_BACKSPACE, KMOD_NONE, 0, BiosKey{8, 14}},
      {"Up", SDL_SCANCODE_UP, KMOD_NONE, 0, BiosKey{0, 72}},
      {"Shift+Up is Up", SDL_SCANCODE_UP, KMOD_LSHIFT, 0, BiosKey{0, 72}},
      {"Ctrl+Right", SDL_SCANCODE_RIGHT, KMOD_LCTRL, 0, BiosKey{0, 116}},
      {"Del", SDL_SCANCODE_DELETE, KMOD_NONE, 0, BiosKey{0, 83}},
      {"F1", SDL_SCANCODE_F1, KMOD_NONE, 0, BiosKey{0, 59}},
      {"Shift+F1", SDL_SCANCODE_F1, KMOD_LSHIFT, 0, BiosKey{0, 84}},
      {"Alt+F12", SDL_SCANCODE_F12, KMOD_LALT, 0, BiosKey{0, 140}},
      {"keypad 4 with Num Lock", SDL_SCANCODE_KP_4, KMOD_NONE, Num, BiosKey{'4', 75}},
      {"keypad 4 without", SDL_SCANCODE_KP_4, KMOD_NONE, 0, BiosKey{0, 75}},
      {"Shift+keypad 4 with Num Lock", SDL_SCANCODE_KP_4, KMOD_LSHIFT, Num, BiosKey{0, 75}},
      {"Shift+keypad 4 without", SDL_SCANCODE_KP_4, KMOD_LSHIFT, 0, BiosKey{'4', 75}},
      {"keypad . without Num Lock", SDL_SCANCODE_KP_PERIOD, KMOD_NONE, 0, BiosKey{0, 83}},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, KMOD_NONE, 0, BiosKey{13, 28}},
      {"keypad 5 without Num Lock", SDL_SCANCODE_KP_5, KMOD_NONE, 0, std::nullopt},
      {"a key the PC lacks", SDL_SCANCODE_APPLICATION, KMOD_NONE, 0, std::nullopt},
      {"Shift alone", SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    // A new keyboard for each case, since KeyOfPress can change the flags and would pass them on
    // to the next one.
    Pc::Keyboard keyboard;
    keyboard.WriteShiftFlags(c.flags);
    EXPECT_EQ(KeyOfPress(c.scancode, c.modifiers, keyboard), c.key) << c.name;
  }
}

TEST(WindowKeysTest, LockKeysToggleTheGamesFlags) {
  Pc::Keyboard keyboard;
  KeyOfPress(SDL_SCANCODE_CAPSLOCK, KMOD_NONE, keyboard);
  EXPECT_EQ(keyboard.ShiftFlags(), Pc::ToggleBits::CapsLock);
  KeyOfPress(SDL_SCANCODE_SCROLLLOCK, KMOD_NONE, keyboard);
  // Ins is a key and a toggle.
  EXPECT_EQ(KeyOfPress(SDL_SCANCODE_INSERT, KMOD_NONE, keyboard), (BiosKey{0, 82}));
  // The sum of three toggle bits: Caps Lock 0x40, Scroll Lock 0x10 and Ins 0x80. Num Lock's 0x20
  // would make it 0xF0, which is what the last check below rules out.
  EXPECT_EQ(keyboard.ShiftFlags(), 0xD0);
  // Num Lock's press alone toggles nothing: NumLockKey tells its tap.
  EXPECT_EQ(KeyOfPress(SDL_SCANCODE_NUMLOCKCLEAR, KMOD_NONE, keyboard), std::nullopt);
  EXPECT_EQ(keyboard.ShiftFlags(), 0xD0);
}

// Num Lock can't turn at its press, because only what follows tells a tap from a hold. In "+N +1
// -N -1" with the flag on, the 1 is typed as {'1', 79} while Num Lock is held, and the release
// then leaves the flag on. Turned at the press, the flag would be off by then and the key would
// come out as {0, 79}.
TEST(WindowKeysTest, NumLockTogglesWhenTappedAndNotWhenHeldAroundAKey) {
  // Events: +X a press of X, -X its release; N is Num Lock, 1 the keypad's 1.
  struct Case {
    const char* name;
    const char* events;
    std::uint8_t flagsBefore;
    std::optional<BiosKey> typed;  // by the keypad's 1, if pressed
    std::uint8_t flagsAfter;
  };
  constexpr std::uint8_t Num = Pc::ToggleBits::NumLock;
  const Case cases[] = {
      {"tapped on", "+N -N", 0, std::nullopt, Num},
      {"tapped off", "+N -N", Num, std::nullopt, 0},
      {"its press repeated", "+N +N +N -N", 0, std::nullopt, Num},
      {"tapped, then the keypad", "+N -N +1 -1", Num, BiosKey{0, 79}, 0},
      // As xdotool types the keypad's 1.
      {"held around the keypad", "+N +1 -N -1", Num, BiosKey{'1', 79}, Num},
      {"held around the keypad, let go last", "+N +1 -1 -N", Num, BiosKey{'1', 79}, Num},
      {"a release without its press", "-N", Num, std::nullopt, Num},
  };
  for (const Case& c : cases) {
    Pc::Keyboard keyboard;
    keyboard.WriteShiftFlags(c.flagsBefore);
    // Remembers presses from one event to the next, so each case needs its own.
    Hosts::NumLockKey numLock;
    std::optional<BiosKey> typed;
    std::istringstream events(c.events);
    std::string event;
    while (events >> event) {
      const SDL_Scancode scancode = event[1] == 'N' ? SDL_SCANCODE_NUMLOCKCLEAR : SDL_SCANCODE_KP_1;
      if (event[0] == '-') {
        // The toggle turns here, at the release, and only if Released reports a tap. However often
        // the press repeats, there is one release, so "+N +N +N -N" turns it once.
        if (numLock.Released(scancode)) keyboard.PressToggleKey(Pc::ToggleKey::NumLock);
        continue;
      }
      // Told of the keypad's presses as well as Num Lock's own: a key pressed in between is what
      // makes the hold no tap.
      numLock.Pressed(scancode);
      const std::optional<BiosKey> key = KeyOfPress(scancode, KMOD_NONE, keyboard);
      // Num Lock's press gives no key, and storing that would wipe out a 1 typed earlier.
      if (scancode == SDL_SCANCODE_KP_1) typed = key;
    }
    EXPECT_EQ(typed, c.typed) << c.name;
    EXPECT_EQ(keyboard.ShiftFlags(), c.flagsAfter) << c.name;
  }
}

}  // namespace
