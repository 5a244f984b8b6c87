// Feeds arbitrary bytes to the journal's reader, as a journal left by a
// crash, a file dropped onto the page or one given to --replay would be.
// Nothing may crash or read outside the bytes; what reads as a journal
// reads the same once written again; and a journal played back to the game
// ends, whole, unfit or at its last take, but never runs on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "app/app.h"
#include "pc/journal_host.h"
#include "pc/journal_records.h"
#include "pc/machine.h"

namespace {

std::string WrittenAgain(const Pc::Journal& journal) {
  Pc::JournalWriter writer;
  std::string bytes = writer.Begin(journal.start);
  for (const Pc::WallClockTime& reading : journal.clockReadings) bytes += writer.ClockReading(reading);
  for (const Pc::JournalTake& take : journal.takes) bytes += writer.Take(take);
  if (journal.ended) bytes += writer.End();
  return bytes;
}

bool Same(const Pc::Journal& a, const Pc::Journal& b) {
  if (a.start.programVersion != b.start.programVersion || a.start.mouse != b.start.mouse) return false;
  if (a.takes != b.takes || a.ended != b.ended || a.clockReadings.size() != b.clockReadings.size()) return false;
  for (std::size_t i = 0; i < a.clockReadings.size(); ++i) {
    const Pc::WallClockTime& x = a.clockReadings[i];
    const Pc::WallClockTime& y = b.clockReadings[i];
    if (x.year != y.year || x.month != y.month || x.day != y.day || x.hour != y.hour || x.minute != y.minute ||
        x.second != y.second)
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Pc::JournalReading reading = Pc::ReadJournal(std::span<const std::uint8_t>(data, size));
  if (reading.wholeBytes > size) std::abort();
  if (reading.problem != Pc::JournalProblem::None) {
    if (Pc::DescribeProblem(reading).empty()) std::abort();  // a refusal says why
    return 0;
  }
  const Pc::JournalReading again = Pc::ReadJournal(WrittenAgain(reading.journal));
  if (again.problem != Pc::JournalProblem::None || again.torn || !Same(again.journal, reading.journal)) std::abort();
  // The game on a machine of its own, from the journal alone.
  Pc::Rehearse(
      reading.journal,
      [] { Zifferon::RunProgram(); }, 20);
  return 0;
}
