// What the built zifferon costs the machine and the terminal it runs in:
// processor time while it waits for a key, the time to its first screens,
// the bytes a whole game sends to the terminal and its peak memory. Every
// figure is measured in pseudo-terminals (xterm-256color, 80x25), muted and
// with sound side by side, and printed next to its goal.
//
// ZIFFERON_BENCH_DUMP=path writes each scripted game's bytes to
// path.<mode>, to see what they are.
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "process_probe.h"
#include "pty/pty_session.h"
#include "screen_recorder.h"

namespace {

using Bench::NowSeconds;
using Bench::OutputTally;
using Bench::Screen;
using Bench::ScreenRecorder;
using PtyTest::PtySession;

constexpr double StepTimeoutSeconds = 5;
constexpr double SettleSeconds = 0.3;  // no output for this long: the screen is complete
constexpr double IdleSeconds = 3;
constexpr int StartRuns = 20;
constexpr int Guesses = 15;
constexpr int Rows = 25;
constexpr int Columns = 80;

constexpr double IdleGoalPercent = 0.5;
constexpr double StartGoalMs = 50;
constexpr double BytesGoalRatio = 2;
constexpr long MemoryGoalKb = 10 * 1024;

struct Mode {
  const char* name;
  const char* key;  // names the byte dump
  const char* argument;     // one, or ""
  const char* environment;  // one NAME=value, or ""
};
// With sound, the game opens whatever device SDL finds; the dummy driver
// stands for a machine with a working one where this one has none.
constexpr Mode Modes[] = {
    {"--mute", "mute", "--mute", ""},
    {"sound, default device", "sound", "", ""},
    {"sound, SDL dummy device", "dummy", "", "SDL_AUDIODRIVER=dummy"},
};

// A measurement that could not be taken; names which and where it stopped.
struct BenchFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void Require(bool holds, const std::string& what) {
  if (!holds) throw BenchFailure(what);
}

PtySession::Options TerminalOptions() {
  PtySession::Options options;
  options.term = "xterm-256color";
  options.rows = Rows;
  options.columns = Columns;
  return options;
}

PtySession::Options TerminalOptions(const Mode& mode) {
  PtySession::Options options = TerminalOptions();
  if (mode.argument[0] != '\0') options.arguments.emplace_back(mode.argument);
  if (mode.environment[0] != '\0') options.environment.emplace_back(mode.environment);
  return options;
}

std::unique_ptr<PtySession> StartGame(const Mode& mode) {
  return std::make_unique<PtySession>(ZIFFERON_BINARY, TerminalOptions(mode));
}

// Called once the game has drawn something: by then the harness's shell
// has started it.
pid_t GamePid() {
  const double deadline = NowSeconds() + StepTimeoutSeconds;
  for (;;) {
    if (const std::optional<pid_t> pid = Bench::FindGrandchild("zifferon")) return *pid;
    Require(NowSeconds() < deadline, "no process called zifferon under the pseudo-terminal");
    usleep(1000);
  }
}

// The texts that say a screen is there; the screen is complete when no
// more output follows.
struct Landmark {
  int row;
  int column;
  const char* text;
};
constexpr Landmark MouseQuestion{6, 10, " mouse?  y/n"};
constexpr Landmark TitlePrompt{25, 2, "Press any key to continue..."};
constexpr Landmark MenuQuit{16, 32, "Quit the Program"};

void Reach(ScreenRecorder& recorder, const Landmark& landmark, const std::string& where) {
  Require(recorder.WaitForText(landmark.row, landmark.column, landmark.text, StepTimeoutSeconds),
          where + ": \"" + landmark.text + "\" never appeared at row " + std::to_string(landmark.row) + " column " +
              std::to_string(landmark.column));
}

Screen Settled(ScreenRecorder& recorder, const Landmark& landmark, const std::string& where) {
  Reach(recorder, landmark, where);
  Require(recorder.WaitForQuiet(SettleSeconds, StepTimeoutSeconds), where + ": the screen never came to rest");
  return Bench::TakeScreen(recorder.Session());
}

// The complete screens, as a first run shows them once it comes to rest.
struct ReferenceScreens {
  Screen title;   // asking about the mouse
  Screen prompt;  // "Press any key to continue..."
  Screen menu;
};

struct IdleCost {
  double wallSeconds = 0;
  double statSeconds = 0;
  double runningSeconds = 0;
  std::size_t bytes = 0;  // written while waiting

  double Percent() const { return 100 * runningSeconds / wallSeconds; }
};

IdleCost MeasureIdle(ScreenRecorder& recorder, pid_t pid) {
  const std::size_t bytesBefore = recorder.Tally().bytes;
  const Bench::ProcessorTime before = Bench::ProcessorTimeOf(pid);
  const double startSeconds = NowSeconds();
  recorder.ReadFor(IdleSeconds);
  const Bench::ProcessorTime after = Bench::ProcessorTimeOf(pid);
  IdleCost cost;
  cost.wallSeconds = NowSeconds() - startSeconds;
  cost.statSeconds = after.statSeconds - before.statSeconds;
  const bool exact = before.runningKnown && after.runningKnown;
  // A thread that ends inside the window (the sound host's, once the
  // speaker is quiet) takes its nanoseconds with it; the process's tick
  // count keeps them.
  cost.runningSeconds =
      exact ? std::max(after.runningSeconds - before.runningSeconds, cost.statSeconds) : cost.statSeconds;
  cost.bytes = recorder.Tally().bytes - bytesBefore;
  return cost;
}

struct WaitingCosts {
  ReferenceScreens screens;
  IdleCost atMenu;
  IdleCost inField;
  long threads = 0;
};

// One run to the main menu and on into the first name field: the screens
// the timed runs wait for, and what the waits at the menu and in the field
// cost.
WaitingCosts MeasureWaiting(const Mode& mode) {
  const std::unique_ptr<PtySession> session = StartGame(mode);
  ScreenRecorder recorder(*session);
  WaitingCosts costs;
  costs.screens.title = Settled(recorder, MouseQuestion, "title");
  const pid_t pid = GamePid();
  session->WriteInput("n");
  costs.screens.prompt = Settled(recorder, TitlePrompt, "title prompt");
  session->WriteInput(" ");
  costs.screens.menu = Settled(recorder, MenuQuit, "main menu");
  costs.threads = Bench::StatusNumber(pid, "Threads").value_or(0);
  costs.atMenu = MeasureIdle(recorder, pid);

  session->WriteInput("\r");
  Reach(recorder, {14, 34, "How many players?"}, "players question");
  session->WriteInput("1");
  Settled(recorder, {16, 36, "Enter the name(s)..."}, "name field");
  costs.inField = MeasureIdle(recorder, pid);
  return costs;
}

struct StartTimes {
  std::vector<double> titleMs;   // start to the complete title
  std::vector<double> answerMs;  // "n" to the complete prompt
  std::vector<double> menuMs;    // the key that leaves the title to the complete menu
  std::vector<double> totalMs;   // start to the complete menu, each key sent at once
};

void TimeOneStart(const Mode& mode, const ReferenceScreens& screens, StartTimes& times) {
  const double startSeconds = NowSeconds();
  const std::unique_ptr<PtySession> session = StartGame(mode);
  ScreenRecorder recorder(*session);
  Require(recorder.WaitForScreen(screens.title, StepTimeoutSeconds), "the title never became complete");
  const double titleSeconds = recorder.LastChangeSeconds();
  session->WriteInput("n");
  const double answerSeconds = NowSeconds();
  Require(recorder.WaitForScreen(screens.prompt, StepTimeoutSeconds), "the title's prompt never became complete");
  const double promptSeconds = recorder.LastChangeSeconds();
  session->WriteInput(" ");
  const double keySeconds = NowSeconds();
  Require(recorder.WaitForScreen(screens.menu, StepTimeoutSeconds), "the main menu never became complete");
  const double menuSeconds = recorder.LastChangeSeconds();
  times.titleMs.push_back(1000 * (titleSeconds - startSeconds));
  times.answerMs.push_back(1000 * (promptSeconds - answerSeconds));
  times.menuMs.push_back(1000 * (menuSeconds - keySeconds));
  times.totalMs.push_back(1000 * (menuSeconds - startSeconds));
}

StartTimes TimeStarts(const Mode& mode, const ReferenceScreens& screens) {
  StartTimes times;
  for (int run = 0; run < StartRuns; ++run) TimeOneStart(mode, screens, times);
  return times;
}

// How long it takes a program to start in a pseudo-terminal and print its
// first line: the part of the start-up the game's own code has no say in.
std::vector<double> TimeFirstLines(const std::string& program, const Mode& mode, const std::string& firstText) {
  std::vector<double> times;
  for (int run = 0; run < StartRuns; ++run) {
    const double startSeconds = NowSeconds();
    PtySession session(program, TerminalOptions(mode));
    ScreenRecorder recorder(session);
    Require(recorder.WaitForText(1, 1, firstText, StepTimeoutSeconds), program + " printed nothing");
    times.push_back(1000 * (recorder.LastChangeSeconds() - startSeconds));
    Require(session.WaitForExit(StepTimeoutSeconds).has_value(), program + " did not end");
  }
  return times;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// What a stretch of output is made of, by kind of byte or sequence.
struct ByteKind {
  std::size_t bytes = 0;
  std::size_t count = 0;
};

std::map<std::string, ByteKind> SortBytes(const std::string& output) {
  std::map<std::string, ByteKind> kinds;
  const auto add = [&](const std::string& kind, std::size_t bytes) {
    kinds[kind].bytes += bytes;
    ++kinds[kind].count;
  };
  std::size_t at = 0;
  while (at < output.size()) {
    const auto byte = static_cast<unsigned char>(output[at]);
    if (byte == 0x1b && at + 1 < output.size() && output[at + 1] == '[') {
      std::size_t end = at + 2;
      while (end < output.size() && (static_cast<unsigned char>(output[end]) < 0x40 || output[end] > 0x7e)) ++end;
      const char final = end < output.size() ? output[end] : '?';
      const std::size_t length = end + 1 - at;
      if (final == 'm') {
        add("colour (CSI ... m)", length);
      } else if (final == 'H' || final == 'G' || final == 'd' || final == 'C' || final == 'D' || final == 'A' ||
                 final == 'B') {
        add("cursor move (CSI ... H/G/d/A-D)", length);
      } else if (final == 'K' || final == 'J' || final == 'X') {
        add("erase (CSI ... K/J/X)", length);
      } else {
        add("other CSI", length);
      }
      at = end + 1;
    } else if (byte == 0x1b) {
      // ESC ( B and its kind choose a character set: three bytes.
      const bool charset = at + 1 < output.size() && std::strchr("()*+", output[at + 1]) != nullptr;
      const std::size_t length = std::min<std::size_t>(charset ? 3 : 2, output.size() - at);
      add("other escape", length);
      at += length;
    } else if (byte >= 0xc0) {
      std::size_t length = 1;
      while (at + length < output.size() && (static_cast<unsigned char>(output[at + length]) & 0xc0) == 0x80) ++length;
      add("text, UTF-8 frames and blocks", length);
      at += length;
    } else if (byte < 0x20 || byte == 0x7f) {
      add("control character", 1);
      ++at;
    } else {
      std::size_t length = 1;
      while (at + length < output.size() && output[at + length] >= 0x20 && output[at + length] < 0x7f) ++length;
      add("text, ASCII", length);
      at += length;
    }
  }
  return kinds;
}

struct GameCosts {
  OutputTally game;  // from the start to the quit prompt
  std::size_t quitBytes = 0;  // from the "y" to the end: the terminal given back
  long peakResidentKb = 0;
  long residentKb = 0;
  long anonymousKb = 0;  // the program's own data: heap, stacks
  long fileKb = 0;       // pages of the program and its libraries
  std::map<std::string, ByteKind> kinds;
};

bool ShowsDigit(const PtySession& session, int row, int column) {
  const std::string text = session.TextAt(row, column, 1);
  return text.size() == 1 && std::isdigit(static_cast<unsigned char>(text[0]));
}

// One key, then until the screen shows what it did.
void Type(ScreenRecorder& recorder, const std::string& key, const Landmark& landmark, const std::string& where) {
  recorder.Session().WriteInput(key);
  Reach(recorder, landmark, where);
}

// A whole game as a user plays it, key by key, each key sent once the
// screen has answered the one before.
GameCosts PlayScriptedGame(const Mode& mode) {
  const std::unique_ptr<PtySession> session = StartGame(mode);
  ScreenRecorder recorder(*session);
  Reach(recorder, MouseQuestion, "title");
  const pid_t pid = GamePid();
  Type(recorder, "n", TitlePrompt, "title prompt");
  Type(recorder, " ", MenuQuit, "main menu");
  Type(recorder, "\r", {14, 34, "How many players?"}, "players question");
  Type(recorder, "1", {16, 36, "Enter the name(s)..."}, "name field");
  Type(recorder, "A", {18, 42, "A"}, "name typed");
  Type(recorder, "d", {18, 42, "Ad"}, "name typed");
  Type(recorder, "a", {18, 42, "Ada"}, "name typed");
  Type(recorder, "\r", {20, 44, "Can I play, too?"}, "computer question");
  session->WriteInput("n");

  for (int attempt = 1; attempt <= Guesses; ++attempt) {
    const std::string where = "guess " + std::to_string(attempt);
    const std::string counter = "Attempt " + std::to_string(attempt) + " ";
    Reach(recorder, {21, 6, counter.c_str()}, where);
    const int row = 4 + attempt;
    Type(recorder, "9", {row, 7, "9"}, where);
    Type(recorder, "9", {row, 7, "99"}, where);
    Type(recorder, "9", {row, 7, "999"}, where);
    session->WriteInput("\r");
    Require(recorder.WaitUntil([&] { return ShowsDigit(*session, row, 11) && ShowsDigit(*session, row, 13); },
                               StepTimeoutSeconds),
            where + ": no score");
    if (session->TextAt(row, 13, 1) == "3") break;  // the hidden number was 999
  }
  const Landmark anotherRound{25, 61, "Another Round?"};
  Require(recorder.WaitUntil(
              [&] {
                return session->TextAt(25, 61, 14) == anotherRound.text ||
                       session->TextAt(25, 64, 16) == "Press any key...";
              },
              StepTimeoutSeconds),
          "end of the turn: neither \"Another Round?\" nor \"Press any key...\"");
  if (session->TextAt(25, 64, 16) == "Press any key...") Type(recorder, " ", anotherRound, "another round question");
  Type(recorder, "n", {7, 31, "S c o r e b o a r d"}, "scoreboard");
  Reach(recorder, {25, 34, "Press any key..."}, "scoreboard");
  Type(recorder, " ", MenuQuit, "main menu again");
  session->PressKey(VTERM_KEY_UP);
  Require(recorder.WaitUntil([&] { return PtyTest::NearestVgaColor(session->CellAt(16, 32).background) == 7; },
                             StepTimeoutSeconds),
          "main menu again: \"Quit the Program\" never highlighted");
  Type(recorder, "\r", {17, 32, "Are you sure?  y/n"}, "quit question");
  Require(recorder.WaitForQuiet(SettleSeconds, StepTimeoutSeconds), "quit question: the screen never came to rest");

  GameCosts costs;
  costs.game = recorder.Tally();
  costs.kinds = SortBytes(session->Output());
  if (const char* dumpPath = std::getenv("ZIFFERON_BENCH_DUMP")) {
    const std::string path = std::string(dumpPath) + "." + mode.key;
    if (std::FILE* dump = std::fopen(path.c_str(), "wb")) {
      std::fwrite(session->Output().data(), 1, session->Output().size(), dump);
      std::fclose(dump);
    }
  }
  costs.peakResidentKb = Bench::StatusNumber(pid, "VmHWM").value_or(-1);
  costs.residentKb = Bench::StatusNumber(pid, "VmRSS").value_or(-1);
  costs.anonymousKb = Bench::StatusNumber(pid, "RssAnon").value_or(-1);
  costs.fileKb = Bench::StatusNumber(pid, "RssFile").value_or(-1);
  session->WriteInput("y");
  const std::optional<int> status = session->WaitForExit(StepTimeoutSeconds);
  Require(status.has_value(), "quit: the program did not end");
  costs.quitBytes = session->Output().size() - costs.game.bytes;
  return costs;
}

struct ModeResults {
  std::optional<WaitingCosts> waiting;
  std::optional<StartTimes> starts;
  std::optional<GameCosts> game;
};

// Runs one measurement; a failure is noted under its name and the next
// measurement goes on. The sessions' destructors have killed the program.
template <typename Result, typename Measure>
void Take(std::optional<Result>& result, std::vector<std::string>& failures, const std::string& name,
          Measure measure) {
  try {
    result = measure();
  } catch (const std::exception& error) {
    failures.push_back(name + ": " + error.what());
  }
}

// --- The report: one column per mode, each figure with its verdict ---

constexpr int LabelWidth = 50;
constexpr int ColumnWidth = 26;

using Cell = std::function<std::string(const ModeResults&)>;

template <typename... Values>
std::string Format(const char* format, Values... values) {
  char text[128];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

std::string WithVerdict(const std::string& figure, bool met) { return figure + (met ? "  met" : "  MISSED"); }

void PrintRow(const std::vector<ModeResults>& results, const std::string& label, const Cell& cell) {
  std::printf("  %-*s", LabelWidth - 2, label.c_str());
  for (const ModeResults& result : results) std::printf("%-*s", ColumnWidth, cell(result).c_str());
  std::printf("\n");
}

// A cell from one of the three measurements, "(failed)" where it failed.
Cell FromWaiting(const std::function<std::string(const WaitingCosts&)>& show) {
  return [show](const ModeResults& r) { return r.waiting ? show(*r.waiting) : std::string("(failed)"); };
}
Cell FromStarts(const std::function<std::string(const StartTimes&)>& show) {
  return [show](const ModeResults& r) { return r.starts ? show(*r.starts) : std::string("(failed)"); };
}
Cell FromGame(const std::function<std::string(const GameCosts&)>& show) {
  return [show](const ModeResults& r) { return r.game ? show(*r.game) : std::string("(failed)"); };
}

std::string Megabytes(long kb) { return kb < 0 ? std::string("(not given)") : Format("%.1f MB", static_cast<double>(kb) / 1024); }

double Ratio(std::size_t part, std::size_t whole) { return static_cast<double>(part) / static_cast<double>(whole); }

void PrintIdleRows(const std::vector<ModeResults>& results, const char* where, IdleCost WaitingCosts::*which) {
  PrintRow(results, std::string(where) + ": processor time",
           FromWaiting([which](const WaitingCosts& w) {
             const IdleCost& cost = w.*which;
             return WithVerdict(Format("%.2f ms = %.3f%%", 1000 * cost.runningSeconds, cost.Percent()),
                                cost.Percent() < IdleGoalPercent);
           }));
  PrintRow(results, "  utime+stime in /proc/PID/stat", FromWaiting([which](const WaitingCosts& w) {
             return Format("%.2f s", (w.*which).statSeconds);
           }));
  PrintRow(results, "  bytes written meanwhile",
           FromWaiting([which](const WaitingCosts& w) { return Format("%zu", (w.*which).bytes); }));
}

void PrintStartRow(const std::vector<ModeResults>& results, const char* label, std::vector<double> StartTimes::*which,
                   bool hasGoal) {
  PrintRow(results, label, FromStarts([which, hasGoal](const StartTimes& t) {
             const double ms = Median(t.*which);
             const std::string figure = Format("%.1f ms", ms);
             return hasGoal ? WithVerdict(figure, ms < StartGoalMs) : figure;
           }));
}

struct Baselines {
  std::optional<std::vector<double>> bareMs;     // a bare program to its first line
  std::optional<std::vector<double>> versionMs;  // zifferon --version to its line
};

void PrintReport(const std::vector<ModeResults>& results, const Baselines& baselines) {
  std::printf("Zifferon in pseudo-terminals (TERM=xterm-256color, %dx%d): what it costs the machine and the terminal\n",
              Columns, Rows);
  std::printf("program: %s\n\n", ZIFFERON_BINARY);
  std::printf("  %-*s", LabelWidth - 2, "");
  for (const Mode& mode : Modes) std::printf("%-*s", ColumnWidth, mode.name);
  std::printf("\n");
  PrintRow(results, "threads at the menu (2 or more: sound device)",
           FromWaiting([](const WaitingCosts& w) { return Format("%ld", w.threads); }));

  std::printf("\nProcessor time while waiting for a key, %.0f s each (goal: under %.1f%% of one core)\n", IdleSeconds,
              IdleGoalPercent);
  PrintIdleRows(results, "at the main menu", &WaitingCosts::atMenu);
  PrintIdleRows(results, "in the name field", &WaitingCosts::inField);

  std::printf("\nStart-up, median of %d runs (goal: under %.0f ms)\n", StartRuns, StartGoalMs);
  PrintStartRow(results, "start to the complete title", &StartTimes::titleMs, true);
  PrintStartRow(results, "\"n\" (no mouse) to the complete prompt", &StartTimes::answerMs, false);
  PrintStartRow(results, "key leaving the title to the complete menu", &StartTimes::menuMs, true);
  PrintStartRow(results, "start to the menu, keys sent at once", &StartTimes::totalMs, true);
  PrintRow(results, "  slowest of the runs; runs over the goal", FromStarts([](const StartTimes& t) {
             const auto over = std::count_if(t.totalMs.begin(), t.totalMs.end(), [](double ms) { return ms >= StartGoalMs; });
             return Format("%.1f ms; %d of %zu", *std::max_element(t.totalMs.begin(), t.totalMs.end()),
                           static_cast<int>(over), t.totalMs.size());
           }));
  const auto baselineRow = [&](const char* label, const std::optional<std::vector<double>>& times) {
    std::printf("  %-*s%s\n", LabelWidth - 2, label, times ? Format("%.1f ms", Median(*times)).c_str() : "(failed)");
  };
  baselineRow("process start alone: a bare program (tty)", baselines.bareMs);
  baselineRow("process start alone: zifferon --version", baselines.versionMs);

  std::printf("\nBytes to the terminal, a scripted game from the start to the quit prompt\n");
  std::printf("(goal: at most %.0f times the bytes of a minimal update)\n", BytesGoalRatio);
  PrintRow(results, "bytes written", FromGame([](const GameCosts& g) { return Format("%zu", g.game.bytes); }));
  PrintRow(results, "screen updates (reads that changed cells)",
           FromGame([](const GameCosts& g) { return Format("%zu", g.game.updates); }));
  PrintRow(results, "cells changed", FromGame([](const GameCosts& g) { return Format("%zu", g.game.changedCells); }));
  PrintRow(results, "minimal update: 1 byte a cell, 3 a frame cell",
           FromGame([](const GameCosts& g) { return Format("%zu", g.game.minimalBytes); }));
  PrintRow(results, "bytes written / minimal update", FromGame([](const GameCosts& g) {
             const double ratio = Ratio(g.game.bytes, g.game.minimalBytes);
             return WithVerdict(Format("%.2f", ratio), ratio <= BytesGoalRatio);
           }));
  PrintRow(results, "full redraw per update: all 80x25 cells",
           FromGame([](const GameCosts& g) { return Format("%zu", g.game.fullRedrawBytes); }));
  PrintRow(results, "bytes written / full redraws",
           FromGame([](const GameCosts& g) { return Format("%.3f", Ratio(g.game.bytes, g.game.fullRedrawBytes)); }));
  PrintRow(results, "then quitting (the terminal given back)",
           FromGame([](const GameCosts& g) { return Format("%zu", g.quitBytes); }));
  std::printf("  what the bytes are: bytes (sequences)\n");
  std::vector<std::string> kindNames;
  for (const ModeResults& result : results) {
    if (!result.game) continue;
    for (const auto& entry : result.game->kinds) {
      if (std::find(kindNames.begin(), kindNames.end(), entry.first) == kindNames.end()) kindNames.push_back(entry.first);
    }
  }
  for (const std::string& name : kindNames) {
    PrintRow(results, "  " + name, FromGame([&name](const GameCosts& g) {
               const auto found = g.kinds.find(name);
               if (found == g.kinds.end()) return std::string("0");
               return Format("%zu (%zu)", found->second.bytes, found->second.count);
             }));
  }

  std::printf("\nMemory just before quitting (goal: peak resident under %ld MB)\n", MemoryGoalKb / 1024);
  PrintRow(results, "peak resident (VmHWM)", FromGame([](const GameCosts& g) {
             return WithVerdict(Megabytes(g.peakResidentKb), g.peakResidentKb >= 0 && g.peakResidentKb < MemoryGoalKb);
           }));
  PrintRow(results, "resident now (VmRSS)", FromGame([](const GameCosts& g) { return Megabytes(g.residentKb); }));
  PrintRow(results, "  of it the program's own data (RssAnon)",
           FromGame([](const GameCosts& g) { return Megabytes(g.anonymousKb); }));
  PrintRow(results, "  of it program and library files (RssFile)",
           FromGame([](const GameCosts& g) { return Megabytes(g.fileKb); }));
}

}  // namespace

int main() {
  std::vector<ModeResults> results(std::size(Modes));
  std::vector<std::string> failures;
  for (std::size_t m = 0; m < std::size(Modes); ++m) {
    const Mode& mode = Modes[m];
    ModeResults& result = results[m];
    const std::string tag = std::string(" (") + mode.name + ")";
    Take(result.waiting, failures, "waiting at the menu and in the name field" + tag,
         [&] { return MeasureWaiting(mode); });
    if (result.waiting) {
      Take(result.starts, failures, "start-up times" + tag, [&] { return TimeStarts(mode, result.waiting->screens); });
    } else {
      failures.push_back("start-up times" + tag + ": skipped, no complete screens to wait for");
    }
    Take(result.game, failures, "bytes and memory of a scripted game" + tag, [&] { return PlayScriptedGame(mode); });
  }
  Baselines baselines;
  Take(baselines.bareMs, failures, "start of a bare program", [] {
    return TimeFirstLines("/usr/bin/tty", Mode{"", "", "", ""}, "/dev/");
  });
  Take(baselines.versionMs, failures, "start of zifferon --version", [] {
    return TimeFirstLines(ZIFFERON_BINARY, Mode{"", "", "--version", ""}, "zifferon v");
  });

  PrintReport(results, baselines);
  for (const std::string& failure : failures) std::printf("FAILED: %s\n", failure.c_str());
  return failures.empty() ? 0 : 1;
}
