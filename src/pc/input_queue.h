// The machine's one queue of what its host reports, in the order it came:
// keys, the real pointer and its buttons, a focus loss, a resize, the end.
// The host fills it (Host::Collect, or as its system calls it back); the
// machine empties it take by take (pc/take.h), applying the PC's rules
// (pc/pointer_input.h, pc/keystrokes.h) as it hands each take to the game.
//
// Its one limit: Capacity reports. Moves between two changes of the buttons
// count only where they end, so they take one place; past the limit a key
// is lost, as one typed into a full keyboard buffer is, and a report of the
// pointer takes the place of the newest one before it, so that the buttons
// end as the real ones are.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "pc/keyboard.h"
#include "pc/keystrokes.h"
#include "pc/pointer_input.h"

namespace Pc {

// A key as a host saw it: a key of the PC's keyboard by its place, with the
// shift keys the host saw held, which the machine's own table turns into a
// keystroke with the machine's own lock toggles; or, where the host sees
// only what another keyboard typed (a terminal's, a browser's system
// keyboard), the keystroke it typed, as the BIOS stores it.
struct KeyReport {
  enum class Kind { Place, Typed };
  KeyReport() = default;
  KeyReport(BiosKey typedKey) : typed(typedKey) {}  // NOLINT: a keystroke typed is a key report
  static KeyReport At(KeyPlace place, Modifiers held = {});

  // The keystroke the BIOS stores for it, with the machine's shift flags;
  // nothing for a lock key's press and a combination the PC has none for.
  std::optional<BiosKey> Keystroke(std::uint8_t shiftFlags) const;

  Kind kind = Kind::Typed;
  KeyPlace place;
  Modifiers held;
  BiosKey typed;
  bool operator==(const KeyReport&) const = default;
};

struct HostReport {
  enum class Kind {
    Key,
    Pointer,
    LetGo,  // only releases count: buttons held that stay held
    DriverPosition,  // the driver's pointer set, past the pointer's rules (a script's, a replay's)
    DriverButtons,  // the driver's buttons set, past the pointer's rules
    Resized,  // the host's picture is to be shown again whole
    Ended,  // the player ended the program (a closed window, a gone terminal)
  };
  Kind kind = Kind::Key;
  KeyReport key;
  PointerReport pointer;
  int value = 0;  // LetGo's buttons, the driver's buttons, Ended's status
  bool operator==(const HostReport&) const = default;
};

class InputQueue {
 public:
  static constexpr std::size_t Capacity = 64;

  // Keys.
  void KeyPressed(KeyPlace place, Modifiers held = {});
  void Typed(BiosKey key);
  void Key(const KeyReport& key);

  // The real pointer at (x, y), in virtual pixels of the 80x25 cells; off
  // the screen (x, y) is the screen's nearest point and onScreen false.
  // Without buttons: held as last reported.
  void PointerAt(int x, int y, bool onScreen, int buttons);
  void PointerAt(int x, int y, bool onScreen) { PointerAt(x, y, onScreen, reported); }
  // A mouse that tells its movement, in virtual pixels (fractions kept).
  void PointerMoved(double dx, double dy, int buttons);
  void PointerMoved(double dx, double dy) { PointerMoved(dx, dy, reported); }
  // The buttons held (the driver's bits: 1 left, 2 right, 4 middle), all of
  // them, or one more or one fewer, with no word of the place.
  void ButtonsHeld(int buttons);
  void ButtonPressed(int bit) { ButtonsHeld(reported | bit); }
  void ButtonReleased(int bit) { ButtonsHeld(reported & ~bit); }
  void FocusLost() { ButtonsHeld(0); }
  // The buttons as the reports so far tell (for a system that reports one
  // button's change at a time).
  int ButtonsReported() const { return reported; }
  // While the player cannot see what a click would do (a terminal too
  // small): only the buttons let go, of those reported held.
  void LetGo(int buttonsStillHeld);

  // Past the pointer's rules: the driver's state as a script wants it.
  void DriverPosition(int x, int y);
  void DriverButtons(int buttons);

  void Resized();
  void Ended(int status);

  bool Empty() const { return reports.empty(); }
  std::size_t Size() const { return reports.size(); }
  const HostReport& Front() const { return reports.front(); }
  void Pop() { reports.pop_front(); }
  // Whether a key or a press waits (the page's offer of a new start).
  bool HoldsKeyOrPress() const;
  void Clear() { reports.clear(); }

 private:
  void Push(const HostReport& report);
  void PushPointer(const PointerReport& report);

  std::deque<HostReport> reports;  // oldest first
  int reported = 0;  // the buttons of the last report
  bool newestChangesButtons = false;  // the newest report, if it is the pointer's
};

}  // namespace Pc
