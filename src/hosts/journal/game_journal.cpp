/*
 * Decides which journal a run plays back and which it records to, and connects both to the
 * machine. GameJournal makes the choice in its constructor, rehearsing a journal before accepting
 * it for playback. JournalAttachment then starts playback and recording for as long as it lives,
 * and reports back how the run ended. ProgramEnded uses that report, so it belongs after the
 * attachment is destroyed.
 */
#include "hosts/journal/game_journal.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

#include "hosts/journal/interrupt_end.h"
#include "pc/clock.h"

namespace Hosts {

namespace {

// A rehearsal that has not reached the journal's end by then is given up.
constexpr double RehearsalLimitSeconds = 10;

void Say(const std::string& line) { std::fprintf(stderr, "zifferon: %s\n", line.c_str()); }

// One journal file that this process could open and lock, with what was read from it. Holding the
// file keeps the lock while the slots are compared.
struct Slot {
  std::unique_ptr<JournalFile> file;
  std::string bytes;
  bool tooLarge = false;
  double modifiedSeconds = 0;
};

// Files that are too large or not empty but unreadable count as unfinished too, so that UseOwn
// picks them up, says why they cannot resume and sets them aside instead of silently writing over
// them. A readable journal without takes or clock readings has nothing to resume.
bool Unfinished(const Slot& slot) {
  if (slot.tooLarge) return true;
  const Pc::JournalReading reading = Pc::ReadJournal(slot.bytes);
  if (reading.problem != Pc::JournalProblem::None) return !slot.bytes.empty();
  return !reading.journal.ended && (!reading.journal.takes.empty() || !reading.journal.clockReadings.empty());
}

}  // namespace

// The choice may rehearse, which calls run, so run must already work when this object is
// constructed.
GameJournal::GameJournal(JournalOptions chosen, std::string version, std::function<void()> run)
    : options(std::move(chosen)), programVersion(std::move(version)), runFromStart(std::move(run)) {
  Choose();
}

GameJournal::~GameJournal() = default;

const std::string& GameJournal::Path() const {
  // Gives the returned reference something lasting to refer to when there is no file.
  static const std::string none;
  return file ? file->Path() : none;
}

bool GameJournal::Rehearse(const Pc::Journal& journal, std::string& why, bool& gameEnds) {
  const Pc::Rehearsal rehearsal = Pc::Rehearse(journal, runFromStart, RehearsalLimitSeconds);
  why = rehearsal.why;
  gameEnds = rehearsal.gameEnds;
  return rehearsal.fits;
}

// If the file cannot be emptied it is let go, and the game runs without a journal rather than
// adding to old records. Any playback chosen earlier is dropped with it.
void GameJournal::StartFresh(std::unique_ptr<JournalFile> fresh) {
  if (fresh && !fresh->CutTo(0)) fresh.reset();
  file = std::move(fresh);
  playback.reset();
}

// Replaying goes before recording to a named file, and that before the program's own slots. The
// first two set failedStatus when they cannot go ahead; trouble with the own slots is only
// reported, and the game starts without a journal.
void GameJournal::Choose() {
  std::string error;
  if (!options.replayPath.empty()) {
    // Kept only in this local variable: file stays empty, so a replay records nothing.
    const std::unique_ptr<JournalFile> played =
        JournalFile::Open(options.replayPath, false, JournalFile::Lock::None, error);
    bool tooLarge = false;
    const std::optional<std::string> bytes = played ? played->Read(tooLarge, error) : std::nullopt;
    if (!bytes) {
      Say("cannot replay " + (tooLarge ? options.replayPath + ": larger than a journal can be" : error));
      failedStatus = 1;
      return;
    }
    Pc::JournalReading reading = Pc::ReadJournal(*bytes);
    std::string why = Pc::DescribeProblem(reading);
    bool gameEnds = false;
    if (why.empty()) Rehearse(reading.journal, why, gameEnds);  // why says what does not fit
    if (!why.empty()) {
      Say("cannot replay " + options.replayPath + ": " + why);
      failedStatus = 1;
      return;
    }
    playback = std::make_unique<Pc::Journal>(std::move(reading.journal));
    replaying = true;
    return;
  }
  if (!options.recordPath.empty()) {
    std::unique_ptr<JournalFile> chosen =
        JournalFile::Open(options.recordPath, true, JournalFile::Lock::Exclusive, error);
    bool tooLarge = false;
    const std::optional<std::string> bytes = chosen ? chosen->Read(tooLarge, error) : std::nullopt;
    // Only content that is no journal at all is refused; an earlier journal under this name is
    // emptied and written anew.
    if (!chosen || (bytes && !bytes->empty() && Pc::ReadJournal(*bytes).problem == Pc::JournalProblem::Foreign)) {
      Say("cannot record to " + (chosen ? options.recordPath + ": a file that is no journal, kept as it is" : error));
      failedStatus = 2;
      return;
    }
    StartFresh(std::move(chosen));
    return;
  }
  if (options.keep) UseOwn();
}

void GameJournal::UseOwn() {
  std::string error;
  const std::string folder = JournalFolderFromEnvironment();
  if (!MakeJournalFolder(folder, error)) {
    Say("no journal for this game: " + error);
    return;
  }
  // The slots no other game holds; of them, the unfinished journal last
  // written resumes, else the first one starts afresh.
  std::vector<Slot> slots;
  // An index into slots, not a slot number: the two differ as soon as one slot could not be
  // opened.
  int resumed = -1;
  std::string firstMissing;
  const auto slotPath = [&](int n) { return folder + "/game-" + std::to_string(n) + ".journal"; };
  for (int n = 1; n <= JournalSlots; ++n) {
    Slot slot;
    slot.file = JournalFile::Open(slotPath(n), false, JournalFile::Lock::Exclusive, error);
    if (!slot.file) {
      // A slot can fail to open because another game holds it or because it does not exist yet.
      // Only a missing one may be created further down, when no existing slot is free.
      if (firstMissing.empty() && access(slotPath(n).c_str(), F_OK) != 0) firstMissing = slotPath(n);
      continue;
    }
    const std::optional<std::string> bytes = slot.file->Read(slot.tooLarge, error);
    if (bytes) slot.bytes = *bytes;
    slot.modifiedSeconds = slot.file->ModifiedSeconds();
    slots.push_back(std::move(slot));
    const int at = static_cast<int>(slots.size()) - 1;
    // Strictly later wins, so of two with the same time the lower slot number is kept.
    if (Unfinished(slots.back()) && (resumed < 0 || slots.back().modifiedSeconds > slots[resumed].modifiedSeconds))
      resumed = at;
  }
  // Asking for a new game gives up the unfinished one: its own slot is emptied, so it will not be
  // offered again at the next start.
  if (resumed < 0 || options.newGame) {
    // The slot of the game that would have resumed, else the first free one.
    if (resumed >= 0) {
      StartFresh(std::move(slots[resumed].file));
    } else if (!slots.empty()) {
      StartFresh(std::move(slots.front().file));
    } else if (!firstMissing.empty()) {
      StartFresh(JournalFile::Open(firstMissing, true, JournalFile::Lock::Exclusive, error));
    }
    if (!file) Say("no journal for this game: " + (firstMissing.empty() ? "every journal is in use" : error));
    return;
  }
  Slot& slot = slots[resumed];
  Pc::JournalReading reading = Pc::ReadJournal(slot.bytes);
  // Overrides whatever the reading made of the bytes, which may be missing for such a file.
  if (slot.tooLarge) reading.problem = Pc::JournalProblem::TooLarge;
  std::string why = Pc::DescribeProblem(reading);
  // A resumed game goes on under this program, so the version must match exactly. A replay is not
  // held to that and depends on its rehearsal alone.
  if (why.empty() && reading.journal.start.programVersion != programVersion) {
    why = "a journal of zifferon " + reading.journal.start.programVersion + ", not of this version";
  }
  bool gameEnds = false;
  if (why.empty()) Rehearse(reading.journal, why, gameEnds);  // why says what does not fit
  if (!why.empty()) {
    const std::string path = slot.file->Path();
    slot.file.reset();  // the lock goes with the name; the new file is locked anew
    const std::string aside = SetAside(path);
    Say("a new game: the last one cannot resume, " + why +
        (aside.empty() ? std::string() : " (kept as " + aside + ")"));
    StartFresh(JournalFile::Open(path, true, JournalFile::Lock::Exclusive, error));
    return;
  }
  // The records already lead to the end of the game although no end was written, so there is
  // nothing to go on with.
  if (gameEnds) {
    StartFresh(std::move(slot.file));
    return;
  }
  // A record cut off in its write goes; the game resumes after the last
  // whole take.
  if (reading.torn && !slot.file->CutTo(reading.wholeBytes)) {
    StartFresh(std::move(slot.file));
    return;
  }
  file = std::move(slot.file);
  if (reading.wholeBytes == 0 || reading.journal.start.programVersion.empty()) {
    StartFresh(std::move(file));
    return;
  }
  playback = std::make_unique<Pc::Journal>(std::move(reading.journal));
}

void GameJournal::ProgramEnded() {
  // A run ended by its host gets no end record, so its journal still counts as unfinished and can
  // resume at the next start.
  if (file && attached && !endedByHost) {
    Pc::JournalWriter writer;
    file->Append(writer.End());
  }
  if (file && !file->WriteError().empty()) Say("the journal could not be written: " + file->WriteError());
}

// Keeps a reference to the journal and plays from the one it owns, so the GameJournal must outlive
// this object.
JournalAttachment::JournalAttachment(GameJournal& gameJournal, Pc::Machine& machine, Pc::Host& host)
    : journal(gameJournal), journalHost(std::make_unique<Pc::JournalHost>(machine, &host)) {
  if (journal.playback) {
    // Only a replay the user asked for runs at its recorded pace, unless replayAtOnce is set; a
    // resumed game catches up at once.
    journalHost->PlayBack(*journal.playback,
                          journal.replaying && !journal.options.replayAtOnce ? Pc::JournalHost::Pace::AsPlayed
                                                                              : Pc::JournalHost::Pace::AtOnce);
  }
  if (journal.file) {
    journalHost->RecordTo(*journal.file, journal.programVersion);
    // The end record is made up beforehand and handed over with the descriptor, so nothing has to
    // be built when an interrupt comes.
    WatchInterruptForJournal(journal.file->Descriptor(), Pc::JournalWriter().End());
  }
  journal.attached = true;
}

JournalAttachment::~JournalAttachment() {
  // The watch holds the file's descriptor, so it stops while the journal still has the file open.
  StopWatchingInterrupt();
  // Must be read here, because journalHost is destroyed right after this body.
  journal.endedByHost = journalHost->EndedByHost();
}

}  // namespace Hosts
