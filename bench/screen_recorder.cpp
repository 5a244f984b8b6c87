/*
 * Turns a session's growing output into a tally of bytes and screen changes. The waits go through
 * WaitUntil, which calls TakeNewOutput before the caller's condition, so a condition finds shown
 * and lastOutputSeconds up to date. TakeNewOutput measures new output against tally.bytes and the
 * new screen against shown, the copy it took last.
 */
#include "screen_recorder.h"

#include <chrono>

namespace Bench {

double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Screen TakeScreen(const PtyTest::PtySession& session) {
  Screen screen;
  screen.reserve(static_cast<std::size_t>(session.Rows() * session.Columns()));
  // Rows and columns count from 1, the vector from 0: at 80 columns, row 2, column 3 lands at
  // index 82.
  for (int row = 1; row <= session.Rows(); ++row) {
    for (int column = 1; column <= session.Columns(); ++column) screen.push_back(session.CellAt(row, column));
  }
  return screen;
}

bool SameCell(const PtyTest::ScreenCell& a, const PtyTest::ScreenCell& b) {
  const auto sameColor = [](const PtyTest::Rgb& x, const PtyTest::Rgb& y) {
    return x.red == y.red && x.green == y.green && x.blue == y.blue;
  };
  return a.text == b.text && sameColor(a.foreground, b.foreground) && sameColor(a.background, b.background) &&
         a.bold == b.bold && a.reverse == b.reverse;
}

std::size_t CellBytes(const PtyTest::ScreenCell& cell) { return cell.text.empty() ? 1 : cell.text.size(); }

// The counts are unsigned, so earlier must be an older tally of the same recorder, or the
// differences wrap around.
OutputTally OutputTally::operator-(const OutputTally& earlier) const {
  return OutputTally{bytes - earlier.bytes,
                     chunks - earlier.chunks,
                     updates - earlier.updates,
                     changedCells - earlier.changedCells,
                     minimalBytes - earlier.minimalBytes,
                     fullRedrawBytes - earlier.fullRedrawBytes};
}

// shown is taken before the first tally, so output already there counts as bytes and one chunk but
// changes no cells.
ScreenRecorder::ScreenRecorder(PtyTest::PtySession& recorded) : session(recorded), shown(TakeScreen(recorded)) {
  TakeNewOutput();
}

void ScreenRecorder::TakeNewOutput() {
  const std::size_t total = session.Output().size();
  if (total == tally.bytes) return;
  const double nowSeconds = NowSeconds();
  tally.bytes = total;
  ++tally.chunks;
  lastOutputSeconds = nowSeconds;
  Screen now = TakeScreen(session);
  std::size_t changed = 0;
  std::size_t changedBytes = 0;
  std::size_t screenBytes = 0;
  for (std::size_t i = 0; i < now.size(); ++i) {
    screenBytes += CellBytes(now[i]);
    // Cells beyond the end of the old screen count as changed.
    if (i < shown.size() && SameCell(now[i], shown[i])) continue;
    ++changed;
    changedBytes += CellBytes(now[i]);
  }
  // Output that leaves the cells alike, such as a bare cursor move, is a chunk but no update, and
  // lastChangeSeconds stays as it was.
  if (changed > 0) {
    ++tally.updates;
    tally.changedCells += changed;
    tally.minimalBytes += changedBytes;
    tally.fullRedrawBytes += screenBytes;
    lastChangeSeconds = nowSeconds;
  }
  shown = std::move(now);
}

bool ScreenRecorder::WaitUntil(const std::function<bool()>& condition, double timeoutSeconds) {
  return session.WaitUntil(
      [&] {
        TakeNewOutput();
        return condition();
      },
      timeoutSeconds);
}

bool ScreenRecorder::WaitForText(int row, int column, std::string_view text, double timeoutSeconds) {
  const int length = [&] {
    int characters = 0;
    // Counts characters, not bytes, by leaving out UTF-8 continuation bytes (10xxxxxx): of C3 A9
    // only C3 counts, giving 1.
    for (const char byte : text) characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return characters;
  }();
  return WaitUntil([&] { return session.TextAt(row, column, length) == text; }, timeoutSeconds);
}

bool ScreenRecorder::WaitForScreen(const Screen& expected, double timeoutSeconds) {
  return WaitUntil(
      [&] {
        if (shown.size() != expected.size()) return false;
        for (std::size_t i = 0; i < shown.size(); ++i) {
          if (!SameCell(shown[i], expected[i])) return false;
        }
        return true;
      },
      timeoutSeconds);
}

bool ScreenRecorder::WaitForQuiet(double quietSeconds, double timeoutSeconds) {
  // The quiet is counted from this call, so silence before it does not end the wait at once.
  lastOutputSeconds = NowSeconds();
  return WaitUntil([&] { return NowSeconds() - lastOutputSeconds >= quietSeconds; }, timeoutSeconds);
}

void ScreenRecorder::ReadFor(double seconds) {
  const double endSeconds = NowSeconds() + seconds;
  // The timeout lies a second past the end, so that the condition ends the wait.
  WaitUntil([&] { return NowSeconds() >= endSeconds; }, seconds + 1);
}

}  // namespace Bench
