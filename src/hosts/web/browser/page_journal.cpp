#include "hosts/web/browser/page_journal.h"

#include <emscripten.h>

#include <string>
#include <vector>

#include "pc/keyboard.h"
#include "pc/scan_codes.h"

// The page's side of each call is in web/journal.js.
EM_ASYNC_JS(int, PageJournalOpen, (), { return await ZifferonPage.journal.open(); });
EM_JS(int, PageJournalTakeRequest, (), { return ZifferonPage.journal.takeRequest(); });
EM_JS(int, PageJournalRequestPending, (), { return ZifferonPage.journal.pendingRequest(); });
EM_JS(int, PageJournalSource, (), { return ZifferonPage.journal.source(); });
EM_JS(int, PageJournalSize, (), { return ZifferonPage.journal.size(); });
EM_JS(void, PageJournalCopyInto, (std::uint8_t * at), { ZifferonPage.journal.copyInto(at); });
EM_JS(void, PageJournalAdoptGiven, (int adopt), { ZifferonPage.journal.adoptGiven(adopt !== 0); });
EM_JS(void, PageJournalAppend, (const char* at, int length), { ZifferonPage.journal.append(at, length); });
EM_JS(void, PageJournalCutTo, (int length), { ZifferonPage.journal.cutTo(length); });
// Sets the journal aside and says why, with the name it is kept under.
EM_JS(void, PageJournalSetAside, (const char* why), {
  const name = ZifferonPage.journal.setAside();
  ZifferonPage.journal.note("A new game: the last one cannot resume, " + UTF8ToString(why) +
                            (name ? " (kept as " + name + ")" : "") + ".");
});
EM_JS(void, PageJournalNote, (const char* text), { ZifferonPage.journal.note(UTF8ToString(text)); });
EM_JS(int, PageJournalAsksFast, (), { return new URLSearchParams(location.search).has("fast") ? 1 : 0; });

namespace Hosts {

namespace {

constexpr double RehearsalLimitSeconds = 10;
constexpr int NewGameAsked = 1;
constexpr int ReplayAsked = 2;
constexpr int GivenSource = 2;

// Between the start of a run of the program and its end: a restart asked
// for ends the game; after it, it takes the offer of a new start.
bool programRuns = false;

std::string PageVersion() { return ZIFFERON_VERSION; }

std::string ReadSource() {
  const int size = PageJournalSize();
  if (size <= 0 || static_cast<std::size_t>(size) > Pc::MaxJournalBytes) return std::string(size > 0 ? 1 : 0, '\0');
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  PageJournalCopyInto(bytes.data());
  return {bytes.begin(), bytes.end()};
}

}  // namespace

PageJournal::PageJournal(std::function<void()> run) : runFromStart(std::move(run)) {
  keeping = PageJournalOpen() != 0;
  const int asked = PageJournalTakeRequest();
  if (asked == ReplayAsked && PageJournalSource() == GivenSource) {
    const std::string bytes = ReadSource();
    const Pc::JournalReading reading = Pc::ReadJournal(bytes);
    std::string why = Pc::DescribeProblem(reading);
    if (why.empty()) why = Pc::Rehearse(reading.journal, runFromStart, RehearsalLimitSeconds).why;
    if (!why.empty()) {
      PageJournalAdoptGiven(0);
      PageJournalNote(("Cannot replay that journal: " + why + ".").c_str());
    } else {
      // Played back as it was played, then the game goes on in it.
      PageJournalAdoptGiven(1);
      PageJournalCutTo(static_cast<int>(reading.wholeBytes));
      playback = reading.journal;
      pace = PageJournalAsksFast() != 0 ? Pc::JournalHost::Pace::AtOnce : Pc::JournalHost::Pace::AsPlayed;
      return;
    }
  }
  if (!keeping) return;
  if (asked == NewGameAsked) {
    PageJournalCutTo(0);
    return;
  }
  const std::string bytes = ReadSource();
  if (bytes.empty()) return;
  const Pc::JournalReading reading = Pc::ReadJournal(bytes);
  std::string why = Pc::DescribeProblem(reading);
  if (why.empty() && reading.journal.start.programVersion != PageVersion())
    why = "a journal of zifferon " + reading.journal.start.programVersion + ", not of this version";
  Pc::Rehearsal rehearsal;
  if (why.empty() && !reading.journal.ended) {
    rehearsal = Pc::Rehearse(reading.journal, runFromStart, RehearsalLimitSeconds);
    why = rehearsal.why;
  }
  if (!why.empty()) {
    PageJournalSetAside(why.c_str());
    PageJournalCutTo(0);
    return;
  }
  if (reading.journal.ended || rehearsal.gameEnds || reading.journal.takes.empty()) {
    PageJournalCutTo(0);
    return;
  }
  if (reading.torn) PageJournalCutTo(static_cast<int>(reading.wholeBytes));
  playback = reading.journal;
}

PageJournal::~PageJournal() = default;

void PageJournal::Attach(Pc::Machine& machine, Pc::Host& host) {
  programRuns = true;
  journalHost = std::make_unique<Pc::JournalHost>(machine, &host);
  if (playback) journalHost->PlayBack(*playback, pace);
  if (keeping) journalHost->RecordTo(*this, PageVersion());
}

void PageJournal::ProgramEnded() {
  programRuns = false;
  if (journalHost && keeping && !journalHost->EndedByHost()) journalHost->WriteEnd();
  // The offer of a new start that follows is no part of the game.
  journalHost.reset();
}

void PageJournal::Append(std::string_view record) {
  PageJournalAppend(record.data(), static_cast<int>(record.size()));
}

bool PageAskedForRestart() { return PageJournalRequestPending() != 0; }

}  // namespace Hosts

// The page's "New game" and a journal given to it: the game that runs ends
// at its next take (or the offer of a new start is taken), and the program
// starts again as the page asks.
extern "C" EMSCRIPTEN_KEEPALIVE void ZifferonJournalRestart() {
  if (!Pc::HaveMachine()) return;
  Pc::InputQueue& input = Pc::TheMachine().input;
  if (Hosts::programRuns) {
    input.Ended(0);
  } else {
    input.Typed(Pc::BiosKey{' ', Pc::ScanCode::Space});
  }
}
