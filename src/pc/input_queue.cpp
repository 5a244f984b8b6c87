/*
 * Turns keys, pointer events, resizes and the end into reports at the back of one bounded deque.
 * Keys are appended or dropped; everything else goes through Push, which overwrites an older
 * report when the queue is full. Real pointer reports first pass PushPointer, which folds a plain
 * move into the one before it. To tell a move from a press or release, it compares the buttons
 * with `reported`, the state left by the previous real report.
 */
#include "pc/input_queue.h"

#include <algorithm>
#include <cmath>

namespace Pc {

KeyReport KeyReport::At(KeyPlace place, Modifiers held) {
  KeyReport key;
  key.kind = Kind::Place;
  key.place = place;
  key.held = held;
  return key;
}

// The lookup for a place happens when this is called, not when the key is queued; a typed key
// ignores shiftFlags.
std::optional<BiosKey> KeyReport::Keystroke(std::uint8_t shiftFlags) const {
  if (kind == Kind::Typed) return typed;
  return KeystrokeAt(place, held, shiftFlags);
}

void InputQueue::KeyPressed(KeyPlace place, Modifiers held) { Key(KeyReport::At(place, held)); }

void InputQueue::Typed(BiosKey typed) { Key(KeyReport(typed)); }

// Appends without Push, so a key never displaces a pointer report.
void InputQueue::Key(const KeyReport& key) {
  if (reports.size() >= Capacity) return;  // lost, as in a full keyboard buffer
  HostReport report;
  report.key = key;
  reports.push_back(report);
}

void InputQueue::PointerAt(int x, int y, bool onScreen, int buttons) {
  PushPointer(PointerReport{PointerReport::Kind::Place, static_cast<double>(x), static_cast<double>(y), onScreen,
                            buttons});
}

void InputQueue::PointerMoved(double dx, double dy, int buttons) {
  // More than the screen is as far as the screen; not a number is no move.
  const auto bounded = [](double d) { return std::isnan(d) ? 0.0 : std::clamp(d, -1000.0, 1000.0); };
  PushPointer(PointerReport{PointerReport::Kind::Motion, bounded(dx), bounded(dy), true, buttons});
}

void InputQueue::ButtonsHeld(int buttons) {
  PushPointer(PointerReport{PointerReport::Kind::ButtonsOnly, 0, 0, true, buttons});
}

void InputQueue::LetGo(int buttonsStillHeld) {
  // Can only clear bits: with 1 reported and 3 still held, the result is 1.
  reported &= buttonsStillHeld;
  HostReport report;
  report.kind = HostReport::Kind::LetGo;
  report.value = buttonsStillHeld;
  Push(report);
}

void InputQueue::PushPointer(const PointerReport& pointer) {
  const bool changesButtons = pointer.buttons != reported;
  reported = pointer.buttons;
  // With 0 reported, a press (1) gets its own report. The next move with 1 is queued separately
  // because newestChangesButtons is set, which keeps the press's place; later moves fold into that
  // move.
  if (!changesButtons && !newestChangesButtons && !reports.empty()) {
    HostReport& newest = reports.back();
    // A move after a move: one, where it ends. A press stays where it was.
    if (newest.kind == HostReport::Kind::Pointer && newest.pointer.kind == pointer.kind) {
      // Motions are relative, so 3 then 4 must become 7; a place simply replaces the older one.
      if (pointer.kind == PointerReport::Kind::Motion) {
        newest.pointer.x += pointer.x;
        newest.pointer.y += pointer.y;
        newest.pointer.buttons = pointer.buttons;
      } else {
        newest.pointer = pointer;
      }
      return;
    }
  }
  HostReport report;
  report.kind = HostReport::Kind::Pointer;
  report.pointer = pointer;
  Push(report);
  newestChangesButtons = changesButtons;
}

void InputQueue::Push(const HostReport& report) {
  if (reports.size() < Capacity) {
    reports.push_back(report);
    return;
  }
  // Full: the newest report of the pointer gives way to this one, or else
  // the newest key, so that the buttons end as reported.
  for (auto at = reports.rbegin(); at != reports.rend(); ++at) {
    // The new report takes the old one's slot, so it comes out before any keys queued after that
    // slot.
    if (at->kind == HostReport::Kind::Pointer || at->kind == HostReport::Kind::LetGo) {
      *at = report;
      return;
    }
  }
  reports.back() = report;
}

void InputQueue::DriverPosition(int x, int y) {
  HostReport report;
  report.kind = HostReport::Kind::DriverPosition;
  report.pointer.x = x;
  report.pointer.y = y;
  Push(report);
}

// Leaves `reported` alone: with 1 reported, DriverButtons(0) and then ButtonPressed(2) still
// reports 3.
void InputQueue::DriverButtons(int buttons) {
  HostReport report;
  report.kind = HostReport::Kind::DriverButtons;
  report.value = buttons;
  Push(report);
}

void InputQueue::Resized() {
  HostReport report;
  report.kind = HostReport::Kind::Resized;
  Push(report);
}

void InputQueue::Ended(int status) {
  HostReport report;
  report.kind = HostReport::Kind::Ended;
  report.value = status;
  Push(report);
}

// A move with a button held counts too, not just the press itself; LetGo never does.
bool InputQueue::HoldsKeyOrPress() const {
  return std::any_of(reports.begin(), reports.end(), [](const HostReport& report) {
    return report.kind == HostReport::Kind::Key ||
           (report.kind == HostReport::Kind::Pointer && report.pointer.buttons != 0) ||
           (report.kind == HostReport::Kind::DriverButtons && report.value != 0);
  });
}

}  // namespace Pc
