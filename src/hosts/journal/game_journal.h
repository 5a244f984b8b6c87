// The game's journal on a run of the program: which journal it is (its
// own, in the journal folder; one to play back; one the player chose),
// whether the game resumes from it, and its end when the player ends the
// game. Knows no game: the entry point hands it the way to run the
// program from its start, for a rehearsal of a journal before it is used.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "hosts/journal/journal_file.h"
#include "pc/journal_host.h"
#include "pc/machine.h"

namespace Hosts {

struct JournalOptions {
  bool keep = true;  // the game's own journal, which resumes (not for a script)
  bool newGame = false;  // --new
  std::string replayPath;  // --replay FILE
  bool replayAtOnce = false;  // with --fast
  std::string recordPath;  // --record FILE
};

// Games that may run at once, each with a journal of its own.
inline constexpr int JournalSlots = 8;

class GameJournal {
 public:
  // Finds and reads the journal, rehearses it, and says on standard error,
  // in one line, why one cannot be used (a broken one is set aside).
  GameJournal(JournalOptions options, std::string programVersion, std::function<void()> runFromStart);
  ~GameJournal();
  GameJournal(const GameJournal&) = delete;
  GameJournal& operator=(const GameJournal&) = delete;

  // Non-zero when the program cannot go on as asked (a journal to replay
  // that cannot be, a file to record to that is no journal).
  int FailedStatus() const { return failedStatus; }
  bool Resumes() const { return playback && !replaying; }
  const std::string& Path() const;

  // The program ended: by the game itself (the confirmed quit) the journal
  // is ended; by the host (a closed window, a terminal gone) it stays to
  // resume. Says on standard error when the journal could not be written.
  void ProgramEnded();

 private:
  friend class JournalAttachment;
  void Choose();
  void UseOwn();
  bool Rehearse(const Pc::Journal& journal, std::string& why, bool& gameEnds);
  void StartFresh(std::unique_ptr<JournalFile> fresh);

  JournalOptions options;
  std::string programVersion;
  std::function<void()> runFromStart;
  int failedStatus = 0;
  std::unique_ptr<JournalFile> file;  // written to
  std::unique_ptr<Pc::Journal> playback;  // played first
  bool replaying = false;  // --replay, not a resume
  bool endedByHost = false;
  bool attached = false;
};

// For the lifetime of the scope, the journal stands between the machine
// and its host, and Ctrl+C (SIGINT) ends the journal as it ends the game.
class JournalAttachment {
 public:
  JournalAttachment(GameJournal& journal, Pc::Machine& machine, Pc::Host& host);
  ~JournalAttachment();
  JournalAttachment(const JournalAttachment&) = delete;
  JournalAttachment& operator=(const JournalAttachment&) = delete;

  Pc::JournalHost& Host() { return *journalHost; }

 private:
  GameJournal& journal;
  std::unique_ptr<Pc::JournalHost> journalHost;
};

}  // namespace Hosts
