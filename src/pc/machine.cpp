#include "pc/machine.h"

#include <algorithm>
#include <stdexcept>

#include "pc/wait_time.h"

namespace Pc {

namespace {
Machine* current = nullptr;
}

Machine& TheMachine() {
  if (current == nullptr) throw std::logic_error("no machine is running");
  return *current;
}

bool HaveMachine() { return current != nullptr; }

MachineScope::MachineScope(Machine& machine) : previous(current) { current = &machine; }
MachineScope::~MachineScope() { current = previous; }

void Terminate(int status) { throw ProgramExit{status}; }

WallClockTime Machine::LocalTime() {
  WallClockTime time = host->LocalTime();
  if (takeListener) takeListener->ReadingLocalTime(time);
  return time;
}

void Machine::WaitForInput() {
  Show(ShowMoment::Waiting, true);
  while (!TakeInput(TakeMoment::Waiting)) {
    // A blink, a resize: nothing for the game, but something to show.
    Show(ShowMoment::StillWaiting, false);
    Sleep(-1, true);
  }
}

void Machine::WaitUntil(double monotonicSeconds) {
  // What arrived during the work wakes the sleep at once: the host is asked
  // for it after each sleep, and before the first only when there is none.
  bool collect = host->MonotonicSeconds() >= monotonicSeconds;
  for (;;) {
    TakeInput(TakeMoment::Working, collect);
    Show(ShowMoment::Working, false);
    if (host->MonotonicSeconds() >= monotonicSeconds) return;
    // One sleep for the work and the frame: a frame shown now and the next
    // are a frame apart, however short the work.
    Sleep(std::max(monotonicSeconds, nextFrameSeconds), false);
    collect = true;
  }
}

void Machine::ShowScreen() { Show(ShowMoment::Tone, false); }

void Machine::TakeWaitingInput() {
  TakeInput(TakeMoment::Discarding);
  // Whether the game reads the mouse is seen from here on.
  mouse.TakeStatusRead();
}

bool Machine::TakeInput(TakeMoment moment) { return TakeInput(moment, true); }

bool Machine::TakeInput(TakeMoment moment, bool collect) {
  if (collect) host->Collect(input);
  Take take = NextTake(moment);
  if (takeListener) takeListener->Taking(take);
  Apply(take);
  return take.HandsOver();
}

Take Machine::NextTake(TakeMoment moment) {
  Take take;
  take.moment = moment;
  take.monotonicSeconds = host->MonotonicSeconds();
  // Worked out on a copy of the driver and the flags: the devices take the
  // take as a whole, the listener's if it gives another.
  MouseDriver driver = mouse;
  std::uint8_t flags = keyboard.ShiftFlags();
  bool pointerReported = false;
  while (!input.Empty()) {
    const HostReport report = input.Front();
    input.Pop();
    bool buttonsChanged = false;
    switch (report.kind) {
      case HostReport::Kind::Key: {
        const KeyReport& key = report.key;
        const std::optional<BiosKey> keystroke = key.Keystroke(flags);
        const bool placed = key.kind == KeyReport::Kind::Place;
        if (const std::optional<ToggleKey> toggle = placed ? ToggleAt(key.place, flags, key.held.shift) : std::nullopt) {
          Keyboard toggled;
          toggled.WriteShiftFlags(flags);
          toggled.PressToggleKey(*toggle);
          flags = toggled.ShiftFlags();
          take.shiftFlags = flags;
        }
        if (keystroke) take.keys.push_back(*keystroke);
        break;
      }
      case HostReport::Kind::Pointer:
        pointerReported = true;
        buttonsChanged = pointer.Give(report.pointer, driver);
        break;
      case HostReport::Kind::LetGo:
        pointerReported = true;
        buttonsChanged = pointer.LetGo(report.value, driver);
        break;
      case HostReport::Kind::DriverPosition:
        pointerReported = true;
        driver.SetPosition(static_cast<int>(report.pointer.x), static_cast<int>(report.pointer.y));
        break;
      case HostReport::Kind::DriverButtons:
        pointerReported = true;
        buttonsChanged = driver.Status().buttons != report.value;
        driver.SetButtons(report.value);
        break;
      case HostReport::Kind::Resized:
        take.resized = true;
        break;
      case HostReport::Kind::Ended:
        take.endStatus = report.value;
        break;
    }
    // The game polls the buttons: after a change of them the rest waits
    // until it has seen it.
    if ((buttonsChanged && moment != TakeMoment::Discarding) || take.endStatus) break;
  }
  if (pointerReported) take.mouse = driver.Status();
  return take;
}

void Machine::Apply(const Take& take) {
  for (const BiosKey& key : take.keys) keyboard.Push(key);
  if (take.shiftFlags) keyboard.WriteShiftFlags(*take.shiftFlags);
  if (take.mouse) {
    mouse.SetPosition(take.mouse->x, take.mouse->y);
    mouse.SetButtons(take.mouse->buttons);
  }
  if (take.resized) showAll = true;
  if (take.endStatus) Terminate(*take.endStatus);
}

void Machine::Show(ShowMoment moment, bool always) {
  const double nowSeconds = host->MonotonicSeconds();
  if (moment == ShowMoment::Working && nowSeconds < nextFrameSeconds) return;
  const std::optional<TextPointer> pointerNow = mouse.PointerOn(screen);
  const bool blinks = host->DrawsCursorBlink() && screen.Cursor().visible;
  const bool lit = CursorBlinkOn(nowSeconds);
  const bool changed = showAll || screen.ChangedSince(shownMark) || pointerNow != pointerShown ||
                       (blinks && lit != cursorLitShown);
  if (!changed && !always) return;
  host->Present(moment);
  shownMark = screen.Mark();
  pointerShown = pointerNow;
  cursorLitShown = lit;
  showAll = false;
  nextFrameSeconds = nowSeconds + host->FrameSeconds();
}

void Machine::Sleep(double untilSeconds, bool forInput) {
  const double nowSeconds = host->MonotonicSeconds();
  const double hostDeadline = host->DeadlineSeconds();
  if (hostDeadline >= 0 && (untilSeconds < 0 || hostDeadline < untilSeconds)) untilSeconds = hostDeadline;
  Wake wake;
  wake.forInput = forInput;
  wake.atSeconds = untilSeconds;
  wake.timeoutMs = untilSeconds < 0 ? -1 : TimeoutMs(std::max(0.0, untilSeconds - nowSeconds));
  if (host->DrawsCursorBlink() && screen.Cursor().visible) {
    wake.blinkSeconds = NextCursorBlinkChange(nowSeconds);
    wake.blinkTimeoutMs = TimeoutMs(wake.blinkSeconds - nowSeconds);
  }
  host->Sleep(wake);
}

}  // namespace Pc
