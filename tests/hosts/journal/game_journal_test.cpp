// The game's own journal on disk: where it is kept and how, the resume of a
// game ended from outside, the new game after a quit or --new, two games
// at once, and every kind of journal that cannot resume.
#include "hosts/journal/game_journal.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/app.h"
#include "game/game.h"
#include "hosts/headless/headless_host.h"
#include "pc/scan_codes.h"

namespace {

using Hosts::GameJournal;
using Hosts::HeadlessHost;
using Hosts::JournalAttachment;
using Hosts::JournalOptions;

void RunFromStart() {
  Zifferon::RunProgram();
}

std::string ScreenText(const Pc::Machine& machine) {
  std::string text;
  for (int row = 1; row <= Pc::TextScreen::Rows; ++row) {
    for (int column = 1; column <= Pc::TextScreen::Columns; ++column) {
      const Pc::Cell cell = machine.screen.At(row, column);
      text += static_cast<char>(cell.character);
      text += static_cast<char>(cell.attribute);
    }
  }
  return text;
}

std::string Contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// One run of the program: the game played on a headless host with the
// journal between them, until the keys are spent (as if the process were
// killed there) or the game ends.
struct Outcome {
  std::string screen;
  std::string hidden;
  std::string messages;  // on standard error
  bool resumed = false;
  std::string path;
};

Outcome Play(const std::string& keys, JournalOptions options = {}) {
  Outcome run;
  testing::internal::CaptureStderr();
  {
    Pc::Machine machine;
    GameJournal journal(options, "v1.5", RunFromStart);
    run.resumed = journal.Resumes();
    run.path = journal.Path();
    HeadlessHost host(machine);
    // A clock of its own each run: a game that resumes keeps the first's.
    static int runs = 0;
    host.wallClock.second = ++runs;
    host.Keys(keys);
    try {
      JournalAttachment attached(journal, machine, host);
      Pc::MachineScope scope(machine);
      RunFromStart();
    } catch (const Hosts::ScriptSpent&) {
    } catch (const Pc::ProgramExit&) {
      journal.ProgramEnded();
    }
    run.screen = ScreenText(machine);
    run.hidden = Zifferon::Game.HiddenNumber;
  }
  run.messages = testing::internal::GetCapturedStderr();
  return run;
}

// Through the title, one player "Ann" against the computer on numbers of
// their own, to Ann's first guess.
const std::string ToTheFirstGuess = "x\r1Ann\ryn";

class GameJournalTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zifferon-journal-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    top = pattern;
    const char* before = std::getenv("XDG_STATE_HOME");
    if (before != nullptr) stateBefore = before;
    hadState = before != nullptr;
    setenv("XDG_STATE_HOME", (top + "/state").c_str(), 1);
    folder = top + "/state/zifferon";
  }
  void TearDown() override {
    if (hadState) {
      setenv("XDG_STATE_HOME", stateBefore.c_str(), 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
    nftw(
        top.c_str(), [](const char* path, const struct stat*, int, FTW*) { return std::remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
  }
  std::string Slot(int n) const { return folder + "/game-" + std::to_string(n) + ".journal"; }

  std::string top;
  std::string folder;
  std::string stateBefore;
  bool hadState = false;
};

TEST_F(GameJournalTest, KeptPrivateInTheStateFolder) {
  const Outcome run = Play(ToTheFirstGuess);
  EXPECT_EQ(run.path, Slot(1));
  struct stat info {};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((top + "/state").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(Slot(1).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_GT(info.st_size, 8);
  EXPECT_EQ(run.messages, "");
  // A folder made open to others before is made the player's alone.
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  Play("");
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // Without XDG_STATE_HOME (or with one that is no absolute path), under
  // the home folder.
  setenv("XDG_STATE_HOME", "relative/state", 1);
  setenv("HOME", top.c_str(), 1);
  EXPECT_EQ(Hosts::JournalFolderFromEnvironment(), top + "/.local/state/zifferon");
}

TEST_F(GameJournalTest, AGameEndedFromOutsideResumesWhereItStood) {
  const Outcome first = Play(ToTheFirstGuess + "12");
  ASSERT_FALSE(first.resumed);
  const Outcome second = Play("");
  EXPECT_TRUE(second.resumed);
  EXPECT_EQ(second.screen, first.screen);
  EXPECT_EQ(second.hidden, first.hidden);
  // Played on, and ended from outside again: the journal goes on.
  const Outcome third = Play("3\r");
  const Outcome fourth = Play("");
  EXPECT_TRUE(fourth.resumed);
  EXPECT_EQ(fourth.screen, third.screen);
  EXPECT_EQ(fourth.hidden, first.hidden);
}

TEST_F(GameJournalTest, AQuitOrNewStartsANewGame) {
  Play(ToTheFirstGuess);
  EXPECT_TRUE(Play("").resumed);
  JournalOptions fresh;
  fresh.newGame = true;
  const Outcome renewed = Play("", fresh);
  EXPECT_FALSE(renewed.resumed);
  EXPECT_EQ(renewed.path, Slot(1));
}

TEST_F(GameJournalTest, TheConfirmedQuitEndsTheJournal) {
  Pc::Machine machine;
  {
    GameJournal journal({}, "v1.5", RunFromStart);
    HeadlessHost host(machine);
    host.Keys("x").ExtendedKey(Pc::ScanCode::Up).Keys("\ry");
    try {
      JournalAttachment attached(journal, machine, host);
      Pc::MachineScope scope(machine);
      RunFromStart();
    } catch (const Pc::ProgramExit&) {
      journal.ProgramEnded();
    }
  }
  const Pc::JournalReading reading = Pc::ReadJournal(Contents(Slot(1)));
  EXPECT_TRUE(reading.journal.ended);
  EXPECT_FALSE(Play("").resumed);
}

TEST_F(GameJournalTest, TwoGamesAtOnceKeepAJournalEach) {
  Play(ToTheFirstGuess);
  // The first game runs again and holds its journal...
  GameJournal running({}, "v1.5", RunFromStart);
  ASSERT_TRUE(running.Resumes());
  ASSERT_EQ(running.Path(), Slot(1));
  // ...so a second one started meanwhile neither resumes nor shares it.
  const Outcome second = Play(ToTheFirstGuess + "98");
  EXPECT_FALSE(second.resumed);
  EXPECT_EQ(second.path, Slot(2));
}

TEST_F(GameJournalTest, ATornLastRecordResumesAtTheLastWholeTake) {
  const Outcome first = Play(ToTheFirstGuess + "12");
  const std::string whole = Contents(Slot(1));
  // Half of a take record: power lost in the middle of its write.
  const std::string take = Pc::JournalWriter().Take({1, 0, {Pc::JournalEvent::Keystroke({'3', 4})}});
  Write(Slot(1), whole + take.substr(0, 3));
  const Outcome second = Play("");
  EXPECT_TRUE(second.resumed);
  EXPECT_EQ(second.messages, "");
  EXPECT_EQ(second.screen, first.screen);
  EXPECT_EQ(Contents(Slot(1)), whole);
}

TEST_F(GameJournalTest, AJournalThatCannotResumeIsSetAsideForANewGame) {
  Play(ToTheFirstGuess);
  const std::string good = Contents(Slot(1));
  std::string corrupt = good;
  corrupt[20] = static_cast<char>(corrupt[20] ^ 0x55);
  std::string otherFormat = good;
  otherFormat[10] = 2;  // the start record's format byte, its check made good
  {
    std::string record = otherFormat.substr(8, 1 + static_cast<unsigned char>(otherFormat[8]));
    const std::uint16_t check =
        Pc::JournalCheck(std::span(reinterpret_cast<const std::uint8_t*>(record.data()), record.size()));
    otherFormat[8 + record.size()] = static_cast<char>(check & 0xFF);
    otherFormat[9 + record.size()] = static_cast<char>(check >> 8);
  }
  // This game's records after the start of another version's.
  const std::size_t startEnds = 8 + 1 + static_cast<unsigned char>(good[8]) + 2;
  const std::string otherProgram = Pc::JournalWriter().Begin({"v9.9", Pc::JournalMouse::None}) + good.substr(startEnds);
  // A key for a take well past the wait the game stands in.
  Pc::JournalWriter unfitWriter;
  unfitWriter.ContinueAfter(Pc::ReadJournal(good).journal.takes.back().number);
  const std::string unfit =
      good + unfitWriter.Take({unfitWriter.LastTake() + 5, 0, {Pc::JournalEvent::Keystroke({'7', 8})}});
  const struct {
    const char* what;
    std::string bytes;
    const char* said;
  } cases[] = {
      {"a foreign file", "#!/bin/sh\nrm -rf /\n", "not a journal"},
      {"another format", otherFormat, "format 2"},
      {"another program", otherProgram, "v9.9"},
      {"a broken record", corrupt, "broken"},
      {"takes that do not fit", unfit, "do not fit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write(Slot(1), c.bytes);
    const Outcome run = Play("");
    EXPECT_FALSE(run.resumed);
    EXPECT_NE(run.messages.find(c.said), std::string::npos) << run.messages;
    EXPECT_EQ(std::count(run.messages.begin(), run.messages.end(), '\n'), 1) << run.messages;
    EXPECT_NE(run.messages.find("game-1.journal.bad"), std::string::npos) << run.messages;
    EXPECT_EQ(Contents(Slot(1) + ".bad"), c.bytes) << "kept as it was";
    EXPECT_EQ(run.path, Slot(1)) << "the new game in its place";
    std::remove((Slot(1) + ".bad").c_str());
  }
  // A second bad journal does not take the first one's place.
  Write(Slot(1), "junk one");
  Play("");
  Write(Slot(1), "junk two");
  Play("");
  EXPECT_EQ(Contents(Slot(1) + ".bad"), "junk one");
  EXPECT_EQ(Contents(Slot(1) + ".1.bad"), "junk two");
}

TEST_F(GameJournalTest, AHugeJournalIsNeverRead) {
  Play(ToTheFirstGuess);
  ASSERT_EQ(truncate(Slot(1).c_str(), 100 * 1024 * 1024), 0);  // sparse: no 100 MB written
  const Outcome run = Play("");
  EXPECT_FALSE(run.resumed);
  EXPECT_NE(run.messages.find("larger"), std::string::npos) << run.messages;
  struct stat info {};
  ASSERT_EQ(stat((Slot(1) + ".bad").c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 100 * 1024 * 1024);
}

TEST_F(GameJournalTest, ReplayAndRecordUseTheFilesGiven) {
  JournalOptions record;
  record.recordPath = top + "/mine.journal";
  const Outcome recorded = Play(ToTheFirstGuess + "45", record);
  EXPECT_EQ(recorded.path, record.recordPath);
  JournalOptions replay;
  replay.replayPath = record.recordPath;
  replay.replayAtOnce = true;
  const Outcome replayed = Play("", replay);
  EXPECT_EQ(replayed.screen, recorded.screen);
  EXPECT_EQ(replayed.hidden, recorded.hidden);
  EXPECT_EQ(Contents(Slot(1)), "") << "a replay leaves the game's own journal alone";
  // A file that is no journal is not overwritten, nor replayed.
  Write(top + "/notes.txt", "my notes");
  record.recordPath = top + "/notes.txt";
  testing::internal::CaptureStderr();
  EXPECT_EQ(GameJournal(record, "v1.5", RunFromStart).FailedStatus(), 2);
  replay.replayPath = top + "/notes.txt";
  EXPECT_EQ(GameJournal(replay, "v1.5", RunFromStart).FailedStatus(), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("not a journal"), std::string::npos);
  EXPECT_EQ(Contents(top + "/notes.txt"), "my notes");
}

}  // namespace
