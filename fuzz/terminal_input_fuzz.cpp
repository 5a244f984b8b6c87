// Feeds arbitrary streams of terminal input, in reads of arbitrary sizes
// and times, to the decoding that turns it into BIOS keystrokes, mouse
// reports and the buttons they hold, the reports placed on a terminal of
// any size up to 65535x65535, and the terminal's answers kept apart and
// read for 24-bit colour. Nothing may crash, what comes out must be
// something a PC keyboard and mouse can give, and the answers kept stay
// small.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal_input/input_decoder.h"
#include "hosts/terminal_input/mouse_report.h"
#include "hosts/terminal/screen_layout.h"
#include "hosts/terminal/terminal_colors.h"

namespace {

int buttons = 0;
Hosts::ScreenLayout layout;

// The part drawn on, its border inside it.
void CheckLayout() {
  if (layout.TerminalRows() > Hosts::ScreenLayout::MaximumRows ||
      layout.TerminalColumns() > Hosts::ScreenLayout::MaximumColumns)
    std::abort();
  for (const Hosts::TerminalSpan& span : layout.BorderSpans()) {
    if (span.y < 0 || span.y >= layout.TerminalRows() || span.x < 0 || span.length <= 0 ||
        span.x + span.length > layout.TerminalColumns())
      std::abort();
  }
}

void Check(std::vector<Hosts::InputEvent>& events) {
  for (const Hosts::InputEvent& event : events) {
    switch (event.kind) {
      case Hosts::InputEvent::Kind::Key:
        // An extended key is character 0 with a scan code; nothing else has 0.
        if (event.key.kind == Pc::KeyReport::Kind::Typed && event.key.typed.character == 0 &&
            event.key.typed.scanCode == 0)
          std::abort();
        break;
      case Hosts::InputEvent::Kind::Mouse:
        if (event.mouse.column < 0 || event.mouse.row < 0) std::abort();
        if (const Hosts::PcCell cell = layout.PcCellAt(Hosts::TerminalCell{event.mouse.row - 1, event.mouse.column - 1});
            cell.row < 1 || cell.row > 25 || cell.column < 1 || cell.column > 80)
          std::abort();
        buttons = Hosts::ButtonsHeldAfter(buttons, event.mouse);
        if (buttons & ~7) std::abort();
        break;
      default:
        break;
    }
  }
  events.clear();
}

void CheckAnswers(Hosts::InputDecoder& decoder) {
  const Hosts::TerminalAnswers answers = decoder.TakeAnswers();
  if (answers.deviceAttributes < 0 || answers.statusStrings.size() > Hosts::InputDecoder::MaxStatusStrings) std::abort();
  for (const std::string& setting : answers.statusStrings) {
    if (setting.size() > Hosts::InputDecoder::MaxStatusStringBytes) std::abort();
    static_cast<void>(Hosts::ReportShowsDirectColor(setting));
  }
}

}  // namespace

// The terminal's characters as the game's players mostly have them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  // The first byte chooses the escape wait, the next four the
  // terminal's rows and columns; then records of a length byte, a time
  // step byte and that many bytes of input.
  const bool remote = (data[0] & 1) != 0;
  layout = Hosts::ScreenLayout(data[1] << 8 | data[2], data[3] << 8 | data[4]);
  CheckLayout();
  Hosts::InputDecoder decoder({}, remote ? Hosts::InputDecoder::RemoteEscapeWaitSeconds
                                         : Hosts::InputDecoder::LocalEscapeWaitSeconds);
  buttons = 0;
  std::vector<Hosts::InputEvent> events;
  double nowSeconds = 0;
  std::size_t at = 5;
  while (at + 2 <= size) {
    const std::size_t length = data[at];
    nowSeconds += data[at + 1] / 1000.0;
    at += 2;
    const std::size_t taken = length < size - at ? length : size - at;
    if (const auto deadline = decoder.Deadline(); deadline && *deadline <= nowSeconds) {
      decoder.Expire(nowSeconds, events);
      Check(events);
    }
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + at), taken), nowSeconds, events);
    Check(events);
    CheckAnswers(decoder);
    at += taken;
  }
  decoder.Expire(nowSeconds + 1, events);
  Check(events);
  if (decoder.Deadline()) std::abort();  // everything is given up in the end
  return 0;
}
