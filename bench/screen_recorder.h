// Reads a pseudo-terminal session's output chunk by chunk and keeps account
// of what each chunk cost in bytes and what it changed on the screen.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pty/pty_session.h"

namespace Bench {

using Screen = std::vector<PtyTest::ScreenCell>;  // row by row

Screen TakeScreen(const PtyTest::PtySession& session);
bool SameCell(const PtyTest::ScreenCell& a, const PtyTest::ScreenCell& b);
// The fewest bytes that can put the cell's character on a terminal: a blank
// is one space, a frame character three bytes of UTF-8.
std::size_t CellBytes(const PtyTest::ScreenCell& cell);

// What the program sent between two moments, and what it changed.
struct OutputTally {
  std::size_t bytes = 0;
  std::size_t chunks = 0;         // reads that brought output
  std::size_t updates = 0;        // reads that changed the screen
  std::size_t changedCells = 0;   // summed over the updates
  std::size_t minimalBytes = 0;   // CellBytes of every changed cell
  std::size_t fullRedrawBytes = 0;  // CellBytes of the whole screen, at every update

  OutputTally operator-(const OutputTally& earlier) const;
};

class ScreenRecorder {
 public:
  explicit ScreenRecorder(PtyTest::PtySession& session);

  // Every wait reads through the session's WaitUntil, which looks at the
  // condition after each read: so each chunk is tallied as it comes.
  bool WaitUntil(const std::function<bool()>& condition, double timeoutSeconds);
  bool WaitForText(int row, int column, std::string_view text, double timeoutSeconds);
  bool WaitForScreen(const Screen& expected, double timeoutSeconds);
  // Until nothing has come for quietSeconds.
  bool WaitForQuiet(double quietSeconds, double timeoutSeconds);
  // Reads for the whole time, whatever comes.
  void ReadFor(double seconds);

  const OutputTally& Tally() const { return tally; }
  // When the last chunk that changed the screen was read (steady clock).
  double LastChangeSeconds() const { return lastChangeSeconds; }
  PtyTest::PtySession& Session() { return session; }

 private:
  void TakeNewOutput();

  PtyTest::PtySession& session;
  Screen shown;
  OutputTally tally;
  double lastOutputSeconds = 0;
  double lastChangeSeconds = 0;
};

double NowSeconds();

}  // namespace Bench
