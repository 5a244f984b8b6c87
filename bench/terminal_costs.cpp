// What the built zifferon costs the machine and the terminal it runs in,
// side by side with a floor program (zifferon_floor: ncursesw, one framed
// colour screen, a wait for a key) measured in the same run: the time and
// processor time to the first complete screen, memory, the libraries
// mapped, processor time while waiting for a key, and the bytes of a whole
// scripted game against a lower bound computed from its screens; and
// what a terminal that says it is 65535x65535 costs. Every figure is
// measured in pseudo-terminals (80x25 but for that one), the modes
// interleaved run by run, and printed with its goal.
//
// ZIFFERON_BENCH_DUMP=path writes each scripted game's bytes to
// path.<colour mode>, to see what they are.
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "byte_bound.h"
#include "process_probe.h"
#include "pty/pty_session.h"
#include "scratch_state.h"
#include "screen_recorder.h"

namespace {

using Bench::NowSeconds;
using Bench::Screen;
using Bench::ScreenRecorder;
using PtyTest::PtySession;

constexpr double StepTimeoutSeconds = 5;
constexpr double SettleSeconds = 0.3;   // no output for this long: the first run's screen is complete
constexpr double StepQuietSeconds = 0.03;  // between the keys of a scripted game
constexpr double IdleSeconds = 2;
// The sound host closes the device after a second of quiet; its audio
// thread ends then. Threads unchanged this long: the tail is over.
constexpr double ThreadsSteadySeconds = 1.3;
constexpr int StartRuns = 25;
constexpr int IdleRuns = 2;
constexpr int Guesses = 15;
constexpr int Rows = 25;
constexpr int Columns = 80;

// Goals, as ratios to the floor of the same run.
constexpr double TitleTimeGoal = 1.3;
constexpr double StartCpuGoal = 1.3;
constexpr double MutedMemoryGoal = 1.5;
constexpr double SoundMemoryGoal = 2;
// With the sound on, the peak once the sound's library has played, as a
// ratio to the muted program's.
constexpr double SoundToMutedMemoryGoal = 1.6;
constexpr double BytesGoal = 1.25;
constexpr double IdleGoalPercent = 0.5;
// As a ratio to a terminal of the size drawn on.
constexpr double LargeTerminalGoal = 1.1;

struct BenchFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void Require(bool holds, const std::string& what) {
  if (!holds) throw BenchFailure(what);
}

template <typename... Values>
std::string Format(const char* format, Values... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// --- What is run ---

struct Landmark {
  int row;
  int column;
  const char* text;
};

struct Program {
  std::string label;
  std::string path;
  std::string command;  // the process's name
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  Landmark firstScreen;
  bool sound = false;
};

constexpr Landmark MouseQuestion{6, 10, " mouse?  y/n"};
constexpr Landmark TitlePrompt{25, 2, "Press any key to continue..."};
constexpr Landmark MenuQuit{16, 32, "Quit the Program"};

Program Floor() {
  return {"floor", ZIFFERON_FLOOR_BINARY, "zifferon_floor", {}, {}, {13, 34, "Floor screen!"}, false};
}
Program Muted() { return {"muted", ZIFFERON_BINARY, "zifferon", {"--mute"}, {}, MouseQuestion, false}; }
// Whatever device ALSA's configuration names; labelled once it is known
// whether one opened.
Program DefaultDevice() { return {"sound, default device", ZIFFERON_BINARY, "zifferon", {}, {}, MouseQuestion, true}; }
// The floor of the computer's search: 60 frames a second.
Program FloorFrames() {
  return {"floor frames", ZIFFERON_FRAMES_BINARY, "zifferon_frames", {}, {}, {2, 2, "Floor frames!"}, false};
}
// Stands for a machine with a working device where this one may have none:
// the system's configuration with a null device as the default.
std::string NullDeviceConfigurationPath() { return "/tmp/zifferon-bench-alsa-" + std::to_string(getpid()) + ".conf"; }
std::string NullDeviceConfiguration() {
  const std::string path = NullDeviceConfigurationPath();
  std::ofstream(path) << "<confdir:alsa.conf>\npcm.!default { type null }\n";
  return path;
}
Program NullDevice() {
  static const std::string configuration = NullDeviceConfiguration();
  return {"ALSA null device", ZIFFERON_BINARY, "zifferon", {}, {"ALSA_CONFIG_PATH=" + configuration}, MouseQuestion,
          true};
}

PtySession::Options OptionsFor(const Program& program, std::vector<std::string> extraEnvironment = {}) {
  PtySession::Options options;
  options.term = "xterm-256color";
  options.rows = Rows;
  options.columns = Columns;
  options.arguments = program.arguments;
  options.environment = {"COLORTERM="};
  for (const std::string& entry : program.environment) options.environment.push_back(entry);
  for (const std::string& entry : extraEnvironment) options.environment.push_back(entry);
  return options;
}

pid_t ProcessOf(const Program& program) {
  const double deadline = NowSeconds() + StepTimeoutSeconds;
  for (;;) {
    if (const std::optional<pid_t> pid = Bench::FindGrandchild(program.command)) return *pid;
    Require(NowSeconds() < deadline, "no process called " + program.command + " under the pseudo-terminal");
    usleep(1000);
  }
}

void Reach(ScreenRecorder& recorder, const Landmark& landmark, const std::string& where) {
  Require(recorder.WaitForText(landmark.row, landmark.column, landmark.text, StepTimeoutSeconds),
          where + ": \"" + landmark.text + "\" never appeared");
}

// The shared libraries a process has mapped.
std::set<std::string> LibrariesOf(pid_t pid) {
  std::set<std::string> libraries;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    const std::size_t path = line.find('/');
    if (path != std::string::npos && line.find(".so", path) != std::string::npos) libraries.insert(line.substr(path));
  }
  return libraries;
}

// Resident kB of the process outside the mappings of the given files.
long ResidentKbWithout(pid_t pid, const std::set<std::string>& files) {
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  long kb = 0;
  bool counted = true;
  for (std::string line; std::getline(smaps, line);) {
    if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17) {
      const std::size_t path = line.find('/');
      counted = path == std::string::npos || files.count(line.substr(path)) == 0;
    } else if (counted && line.starts_with("Rss:")) {
      kb += std::atol(line.c_str() + 4);
    }
  }
  return kb;
}

// --- Statistics ---

struct Spread {
  double median = 0;
  double low = 0;
  double high = 0;
};

Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  const double median = values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
  return {median, values.front(), values.back()};
}

// --- Starts: to the first complete screen ---

struct StartFigures {
  std::string label;
  Screen reference;
  std::vector<double> screenMs;
  std::vector<double> cpuMs;
  std::vector<double> peakKb;
  std::vector<double> withoutSoundLibrariesKb;
  std::set<std::string> libraries;
};

Screen ReferenceScreen(const Program& program) {
  PtySession session(program.path, OptionsFor(program));
  ScreenRecorder recorder(session);
  Reach(recorder, program.firstScreen, program.label + ": first screen");
  Require(recorder.WaitForQuiet(SettleSeconds, StepTimeoutSeconds), program.label + ": never came to rest");
  return Bench::TakeScreen(session);
}

void TimeOneStart(const Program& program, StartFigures& figures, const std::set<std::string>& mutedLibraries) {
  const double startSeconds = NowSeconds();
  PtySession session(program.path, OptionsFor(program));
  ScreenRecorder recorder(session);
  Require(recorder.WaitForScreen(figures.reference, StepTimeoutSeconds),
          program.label + ": the first screen never became complete");
  const double screenSeconds = recorder.LastChangeSeconds();
  const pid_t pid = ProcessOf(program);
  const Bench::ProcessorTime cpu = Bench::ProcessorTimeOf(pid);
  figures.screenMs.push_back(1000 * (screenSeconds - startSeconds));
  figures.cpuMs.push_back(1000 * cpu.runningSeconds);
  figures.peakKb.push_back(static_cast<double>(Bench::StatusNumber(pid, "VmHWM").value_or(0)));
  figures.libraries = LibrariesOf(pid);
  if (program.sound && !mutedLibraries.empty()) {
    std::set<std::string> brought;
    std::set_difference(figures.libraries.begin(), figures.libraries.end(), mutedLibraries.begin(),
                        mutedLibraries.end(), std::inserter(brought, brought.end()));
    figures.withoutSoundLibrariesKb.push_back(static_cast<double>(ResidentKbWithout(pid, brought)));
  }
}

// --- Waiting for a key ---

struct IdleFigures {
  std::vector<double> cpuMs;  // over IdleSeconds
  std::vector<double> bytes;
  long threads = 0;
  bool threadsChanged = false;
  std::vector<double> peakKb;  // at the menu, the tones of the start played
};

long ThreadsOf(pid_t pid) { return Bench::StatusNumber(pid, "Threads").value_or(0); }

// Until the thread count has stayed the same for a while: the last tone and
// the device's closing behind it are over.
long WaitForSteadyThreads(ScreenRecorder& recorder, pid_t pid) {
  long threads = ThreadsOf(pid);
  double since = NowSeconds();
  const double deadline = since + 10;
  while (NowSeconds() - since < ThreadsSteadySeconds) {
    recorder.ReadFor(0.05);
    const long now = ThreadsOf(pid);
    if (now != threads) {
      threads = now;
      since = NowSeconds();
    }
    Require(NowSeconds() < deadline, "the program's threads never came to rest");
  }
  return threads;
}

void MeasureIdleOnce(const Program& program, IdleFigures& figures) {
  PtySession session(program.path, OptionsFor(program));
  ScreenRecorder recorder(session);
  Reach(recorder, MouseQuestion, program.label + ": title");
  const pid_t pid = ProcessOf(program);
  session.WriteInput("n");
  Reach(recorder, TitlePrompt, program.label + ": title prompt");
  session.WriteInput(" ");
  Reach(recorder, MenuQuit, program.label + ": menu");
  figures.threads = WaitForSteadyThreads(recorder, pid);
  figures.peakKb.push_back(static_cast<double>(Bench::StatusNumber(pid, "VmHWM").value_or(0)));
  const std::size_t bytesBefore = recorder.Tally().bytes;
  const Bench::ProcessorTime before = Bench::ProcessorTimeOf(pid);
  recorder.ReadFor(IdleSeconds);
  const Bench::ProcessorTime after = Bench::ProcessorTimeOf(pid);
  Require(before.runningKnown && after.runningKnown, "the kernel keeps no exact processor time");
  if (ThreadsOf(pid) != figures.threads) figures.threadsChanged = true;
  figures.cpuMs.push_back(1000 * (after.runningSeconds - before.runningSeconds));
  figures.bytes.push_back(static_cast<double>(recorder.Tally().bytes - bytesBefore));
}

// --- A terminal that says it is 65535x65535 ---

// The program draws on its top left 320x150 only. The harness's terminal
// is that size, so that its screens can be read, and a terminal of that
// size that says so is the large window it is measured against.
constexpr int AbsurdSize = 65535;
constexpr int DrawnRows = 150;
constexpr int DrawnColumns = 320;

struct LargeTerminalFigures {
  std::vector<double> repaintMs;  // a new size to the last byte of the screen drawn again
  double answerMs = 0;            // "n" to the complete prompt
  double idleCpuMs = 0;           // over IdleSeconds at the prompt
  long peakKb = 0;
};

// At a terminal of 320x150 that says it has reportedSize rows and columns,
// or its own size.
LargeTerminalFigures MeasureLargeTerminal(std::optional<int> reportedSize) {
  const Program program = Muted();
  PtySession::Options options = OptionsFor(program);
  options.rows = DrawnRows;
  options.columns = DrawnColumns;
  options.reportedRows = reportedSize.value_or(0);
  options.reportedColumns = reportedSize.value_or(0);
  const int rows = reportedSize.value_or(DrawnRows);
  const int columns = reportedSize.value_or(DrawnColumns);
  const std::string where = Format("%dx%d: ", columns, rows);
  PtySession session(program.path, options);
  ScreenRecorder recorder(session);
  const auto onPicture = [](const Landmark& landmark) {
    return Landmark{landmark.row + (DrawnRows - Rows) / 2, landmark.column + (DrawnColumns - Columns) / 2,
                    landmark.text};
  };
  Reach(recorder, onPicture(MouseQuestion), where + "title");
  Require(recorder.WaitForQuiet(SettleSeconds, StepTimeoutSeconds), where + "the title never came to rest");
  const pid_t pid = ProcessOf(program);
  LargeTerminalFigures figures;
  for (int run = 0; run <= StartRuns; ++run) {
    const std::size_t outputBefore = session.Output().size();
    const double sentSeconds = NowSeconds();
    // One smaller and back, the last time back.
    const int smaller = run % 2 == 0 ? 1 : 0;
    session.ReportSize(rows - smaller, columns - smaller);
    // The screen may be the same once drawn again: the repaint ends with
    // its last byte.
    std::size_t outputSeen = outputBefore;
    double lastOutputSeconds = sentSeconds;
    const auto noteOutput = [&] {
      if (session.Output().size() == outputSeen) return;
      outputSeen = session.Output().size();
      lastOutputSeconds = NowSeconds();
    };
    Require(recorder.WaitUntil(
                [&] {
                  noteOutput();
                  return session.Output().find("Zifferon!", outputBefore) != std::string::npos;
                },
                StepTimeoutSeconds),
            where + "no repaint");
    Require(recorder.WaitUntil(
                [&] {
                  noteOutput();
                  return NowSeconds() - lastOutputSeconds > SettleSeconds;
                },
                StepTimeoutSeconds),
            where + "the repaint never came to rest");
    figures.repaintMs.push_back(1000 * (lastOutputSeconds - sentSeconds));
  }
  session.WriteInput("n");
  const double keySeconds = NowSeconds();
  Reach(recorder, onPicture(TitlePrompt), where + "title prompt");
  Require(recorder.WaitForQuiet(SettleSeconds, StepTimeoutSeconds), where + "the prompt never came to rest");
  figures.answerMs = 1000 * (recorder.LastChangeSeconds() - keySeconds);
  const Bench::ProcessorTime before = Bench::ProcessorTimeOf(pid);
  recorder.ReadFor(IdleSeconds);
  const Bench::ProcessorTime after = Bench::ProcessorTimeOf(pid);
  Require(before.runningKnown && after.runningKnown, "the kernel keeps no exact processor time");
  figures.idleCpuMs = 1000 * (after.runningSeconds - before.runningSeconds);
  figures.peakKb = Bench::StatusNumber(pid, "VmHWM").value_or(0);
  return figures;
}

// --- Bytes of a scripted game, by colour mode ---

struct ColorMode {
  const char* name;
  const char* key;
  const char* term;
  const char* colorTerm;
  Bench::DirectColors direct;
};
constexpr ColorMode ColorModes[] = {
    {"24-bit (COLORTERM=truecolor)", "truecolor", "xterm-256color", "truecolor", Bench::DirectColors::Rgb},
    {"256 colours (xterm-256color)", "256", "xterm-256color", "", Bench::DirectColors::None},
    {"16 colours (xterm-16color)", "16", "xterm-16color", "", Bench::DirectColors::None},
    {"8 colours (xterm)", "8", "xterm", "", Bench::DirectColors::None},
};

struct GameFigures {
  std::size_t bytes = 0;         // from the start to the quit prompt
  std::size_t lowerBound = 0;    // the same screens' lower bound
  std::size_t colorBytes = 0;    // of the bytes, SGR sequences
  std::size_t steps = 0;
  long peakKb = 0;
};

Bench::TerminalState StateOf(const PtySession& session) {
  return {Bench::TakeScreen(session), session.CursorRowAndColumn(), session.Modes().cursorVisible};
}

std::size_t ColorSequenceBytes(const std::string& output) {
  std::size_t bytes = 0;
  for (std::size_t at = output.find("\x1b["); at != std::string::npos; at = output.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    while (end < output.size() && (static_cast<unsigned char>(output[end]) < 0x40 || output[end] > 0x7e)) ++end;
    if (end < output.size() && output[end] == 'm') bytes += end + 1 - at;
  }
  return bytes;
}

bool ShowsDigit(const PtySession& session, int row, int column) {
  const std::string text = session.TextAt(row, column, 1);
  return text.size() == 1 && std::isdigit(static_cast<unsigned char>(text[0]));
}

GameFigures PlayScriptedGame(const ColorMode& mode) {
  PtySession::Options options;
  options.term = mode.term;
  options.rows = Rows;
  options.columns = Columns;
  options.arguments = {"--mute"};
  options.environment = {std::string("COLORTERM=") + mode.colorTerm};
  // A terminal of the mode's colours: it does not say it takes 24-bit
  // colour when asked, as libvterm would.
  options.answers = PtySession::Answers::AttributesOnly;
  PtySession session(ZIFFERON_BINARY, options);
  ScreenRecorder recorder(session);
  Bench::ByteBound bound(Rows, Columns, mode.direct);
  GameFigures figures;
  Bench::TerminalState shown = StateOf(session);
  // Each step ends on the screen the player waits at; the bound takes the
  // screens from one to the next.
  const auto step = [&](const std::string& where) {
    Require(recorder.WaitForQuiet(StepQuietSeconds, StepTimeoutSeconds), where + ": the screen never came to rest");
    Bench::TerminalState now = StateOf(session);
    figures.lowerBound += bound.Step(shown, now);
    ++figures.steps;
    shown = std::move(now);
  };
  const auto type = [&](const std::string& key, const Landmark& landmark, const std::string& where) {
    session.WriteInput(key);
    Reach(recorder, landmark, where);
    step(where);
  };
  Reach(recorder, MouseQuestion, "title");
  step("title");
  const pid_t pid = ProcessOf(Muted());
  type("n", TitlePrompt, "title prompt");
  type(" ", MenuQuit, "main menu");
  type("\r", {14, 34, "How many players?"}, "players question");
  type("1", {16, 36, "Enter the name(s)..."}, "name field");
  type("A", {18, 42, "A"}, "name typed");
  type("d", {18, 42, "Ad"}, "name typed");
  type("a", {18, 42, "Ada"}, "name typed");
  type("\r", {20, 44, "Can I play, too?"}, "computer question");
  session.WriteInput("n");
  for (int attempt = 1; attempt <= Guesses; ++attempt) {
    const std::string where = "guess " + std::to_string(attempt);
    const std::string counter = "Attempt " + std::to_string(attempt) + " ";
    Reach(recorder, {21, 6, counter.c_str()}, where);
    step(where);
    const int row = 4 + attempt;
    type("9", {row, 7, "9"}, where);
    type("9", {row, 7, "99"}, where);
    type("9", {row, 7, "999"}, where);
    session.WriteInput("\r");
    Require(recorder.WaitUntil([&] { return ShowsDigit(session, row, 11) && ShowsDigit(session, row, 13); },
                               StepTimeoutSeconds),
            where + ": no score");
    if (session.TextAt(row, 13, 1) == "3") break;  // the hidden number was 999
  }
  Require(recorder.WaitUntil([&] { return session.TextAt(25, 61, 14) == "Another Round?"; }, StepTimeoutSeconds),
          "end of the turn: no \"Another Round?\"");
  step("another round question");
  type("n", {7, 31, "S c o r e b o a r d"}, "scoreboard");
  type(" ", MenuQuit, "main menu again");
  session.PressKey(VTERM_KEY_UP);
  Require(recorder.WaitUntil(
              [&] {
                const PtyTest::ScreenCell cell = session.CellAt(16, 32);
                return cell.backgroundIndex == 7 || PtyTest::NearestVgaColor(cell.background) == 7;
              },
              StepTimeoutSeconds),
          "main menu again: \"Quit the Program\" never highlighted");
  step("quit highlighted");
  type("\r", {17, 32, "Are you sure?  y/n"}, "quit question");

  figures.bytes = session.Output().size();
  figures.colorBytes = ColorSequenceBytes(session.Output());
  figures.peakKb = Bench::StatusNumber(pid, "VmHWM").value_or(-1);
  if (const char* dumpPath = std::getenv("ZIFFERON_BENCH_DUMP")) {
    std::ofstream dump(std::string(dumpPath) + "." + mode.key, std::ios::binary);
    dump << session.Output();
  }
  session.WriteInput("y");
  Require(session.WaitForExit(StepTimeoutSeconds).has_value(), "quit: the program did not end");
  return figures;
}

// --- The computer's turns at the period PC's pace ---

constexpr int ComputerTurns = 12;
// The goals: a turn's processor time against its length, and what the
// terminal is sent beyond the lower bound of the turn's screens against
// what 60 frames a second of the search can carry, each frame one index
// over an attempt (a cursor move, a colour, three characters: 40 bytes at
// most).
constexpr double TurnCpuGoalPercent = 5;
constexpr double FramesPerSecond = 60;
constexpr double FrameBytes = 40;
// The processor time of the turns against a curses program showing 60
// frames a second, sampled this long after each turn.
constexpr double FloorSampleSeconds = 1;
constexpr double TurnFloorGoal = 1.2;

double ProcessorSecondsBetween(const Bench::ProcessorTime& before, const Bench::ProcessorTime& after) {
  return after.runningKnown && before.runningKnown ? after.runningSeconds - before.runningSeconds
                                                   : after.statSeconds - before.statSeconds;
}

struct TurnFigures {
  std::vector<double> seconds;
  std::vector<double> cpuMs;
  std::vector<double> floorPercent;  // of a core, the floor's, one sample after each turn
  std::vector<double> bytes;
  std::vector<double> flickerBytesPerSecond;  // beyond the bound of the screens before and after
};

// One player who loses each round with 999, the computer on the same
// number, round after round; each computer turn timed from the key that
// starts it to "Another Round?".
TurnFigures MeasureComputerTurns() {
  PtySession::Options options = OptionsFor(Muted(), {"ZIFFERON_FAST="});
  PtySession session(ZIFFERON_BINARY, options);
  ScreenRecorder recorder(session);
  Bench::ByteBound bound(Rows, Columns, Bench::DirectColors::Rgb);
  Reach(recorder, MouseQuestion, "title");
  const pid_t pid = ProcessOf(Muted());
  const auto type = [&](const std::string& key, const Landmark& landmark, const std::string& where) {
    session.WriteInput(key);
    Reach(recorder, landmark, where);
  };
  type("n", TitlePrompt, "title prompt");
  type(" ", MenuQuit, "main menu");
  type("\r", {14, 34, "How many players?"}, "players question");
  type("1", {16, 36, "Enter the name(s)..."}, "name field");
  type("A", {18, 42, "A"}, "name typed");
  type("\r", {20, 44, "Can I play, too?"}, "computer question");
  type("y", {21, 42, "Same hidden number"}, "same number question");
  session.WriteInput("y");
  PtySession floorSession(ZIFFERON_FRAMES_BINARY, OptionsFor(FloorFrames()));
  ScreenRecorder floorRecorder(floorSession);
  Reach(floorRecorder, FloorFrames().firstScreen, "floor frames");
  const pid_t floorPid = ProcessOf(FloorFrames());
  TurnFigures figures;
  for (int round = 1; round <= ComputerTurns; ++round) {
    for (int attempt = 1; attempt <= Guesses; ++attempt) {
      const std::string counter = "Attempt " + std::to_string(attempt) + " ";
      Reach(recorder, {21, 6, counter.c_str()}, "round " + std::to_string(round) + ", guess " + std::to_string(attempt));
      session.WriteInput("999\r");
    }
    Reach(recorder, {25, 64, "Press any key..."}, "end of the player's turn");
    Require(recorder.WaitForQuiet(StepQuietSeconds, StepTimeoutSeconds), "the player's turn never came to rest");
    const Bench::TerminalState shown = StateOf(session);
    const Bench::ProcessorTime cpuBefore = Bench::ProcessorTimeOf(pid);
    const std::size_t bytesBefore = session.Output().size();
    const double start = NowSeconds();
    session.WriteInput(" ");
    Require(recorder.WaitUntil([&] { return session.TextAt(25, 61, 14) == "Another Round?"; }, StepTimeoutSeconds),
            "the computer's turn never ended");
    figures.seconds.push_back(NowSeconds() - start);
    const Bench::ProcessorTime cpuAfter = Bench::ProcessorTimeOf(pid);
    figures.cpuMs.push_back(1000 * (cpuAfter.runningKnown ? cpuAfter.runningSeconds - cpuBefore.runningSeconds
                                                          : cpuAfter.statSeconds - cpuBefore.statSeconds));
    figures.bytes.push_back(static_cast<double>(session.Output().size() - bytesBefore));
    Require(recorder.WaitForQuiet(StepQuietSeconds, StepTimeoutSeconds), "the turn's end never came to rest");
    const double beyond = figures.bytes.back() - static_cast<double>(bound.Step(shown, StateOf(session)));
    // A turn found in a few draws still shows its first frame: over a
    // turn of a few milliseconds that one frame alone would seem a flood.
    figures.flickerBytesPerSecond.push_back(beyond / (figures.seconds.back() + 1 / FramesPerSecond));
    const Bench::ProcessorTime floorBefore = Bench::ProcessorTimeOf(floorPid);
    const double floorStart = NowSeconds();
    floorRecorder.ReadFor(FloorSampleSeconds);
    figures.floorPercent.push_back(100 * ProcessorSecondsBetween(floorBefore, Bench::ProcessorTimeOf(floorPid)) /
                                   (NowSeconds() - floorStart));
    session.WriteInput("y");
  }
  return figures;
}

// --- The report ---

std::string Verdict(bool met) { return met ? "met" : "MISSED"; }

void PrintLine(const std::string& label, const std::string& figure, const std::string& goal = "") {
  std::printf("  %-44s %-34s %s\n", label.c_str(), figure.c_str(), goal.c_str());
}

std::string ShowSpread(const Spread& spread, const char* unit, double scale = 1) {
  return Format("%.1f %s (%.1f-%.1f)", spread.median * scale, unit, spread.low * scale, spread.high * scale);
}

std::string RatioGoal(double value, double floor, double goal) {
  const double ratio = value / floor;
  return Format("%.2fx floor, goal <= %.2fx: ", ratio, goal) + Verdict(ratio <= goal);
}

template <typename Result, typename Measure>
std::optional<Result> Take(std::vector<std::string>& failures, const std::string& name, Measure measure) {
  try {
    return measure();
  } catch (const std::exception& error) {
    failures.push_back(name + ": " + error.what());
    return std::nullopt;
  }
}

// The computer's turns, as measured, or that they failed.
void PrintTurns(const std::optional<TurnFigures>& turns) {
  std::printf("\nThe computer's turn at the period PC's pace, %d turns, muted, exact colours (goals: processor\n"
              "time under %.0f%% of the turn; bytes no more than %.0f frames a second of %.0f bytes carry)\n",
              ComputerTurns, TurnCpuGoalPercent, FramesPerSecond, FrameBytes);
  if (turns) {
    PrintLine("the turn, from the key to \"Another Round?\"", ShowSpread(SpreadOf(turns->seconds), "s"),
              "(the spread over many turns: zifferon_bench)");
    std::vector<double> cpuPercent;
    for (std::size_t t = 0; t < turns->seconds.size(); ++t) cpuPercent.push_back(turns->cpuMs[t] / (10 * turns->seconds[t]));
    const Spread cpu = SpreadOf(cpuPercent);
    PrintLine("processor time", ShowSpread(SpreadOf(turns->cpuMs), "ms") + Format(", %.2f%% of the turn", cpu.median),
              Format("goal: under %.0f%% (highest %.2f%%): ", TurnCpuGoalPercent, cpu.high) +
                  Verdict(cpu.high < TurnCpuGoalPercent));
    const Spread rate = SpreadOf(turns->flickerBytesPerSecond);
    PrintLine("bytes sent", ShowSpread(SpreadOf(turns->bytes), "B"));
    PrintLine("  of them beyond the screens' bound, a second", ShowSpread(rate, "B"),
              Format("goal: <= %.0f B (%.0f x %.0f): ", FramesPerSecond * FrameBytes, FramesPerSecond, FrameBytes) +
                  Verdict(rate.high <= FramesPerSecond * FrameBytes));
    double allSeconds = 0;
    double allCpuMs = 0;
    for (std::size_t t = 0; t < turns->seconds.size(); ++t) {
      allSeconds += turns->seconds[t];
      allCpuMs += turns->cpuMs[t];
    }
    const double thinking = allCpuMs / (10 * allSeconds);
    const Spread floor = SpreadOf(turns->floorPercent);
    PrintLine("while the computer thinks, of a core", Format("%.2f%%", thinking));
    PrintLine("  a curses program at 60 frames a second", ShowSpread(floor, "%"),
              RatioGoal(thinking, floor.median, TurnFloorGoal));
  } else {
    PrintLine("(failed)", "");
  }
}

}  // namespace

// With the argument "thinking", only the computer's turns.
int main(int argc, char** argv) {
  const Bench::ScratchStateHome stateHome;
  if (argc > 1 && std::string(argv[1]) == "thinking") {
    std::vector<std::string> turnFailures;
    const std::optional<TurnFigures> turns =
        Take<TurnFigures>(turnFailures, "the computer's turns", [] { return MeasureComputerTurns(); });
    PrintTurns(turns);
    for (const std::string& failure : turnFailures) std::printf("FAILED: %s\n", failure.c_str());
    return turnFailures.empty() ? 0 : 1;
  }
  std::vector<std::string> failures;
  std::vector<Program> programs = {Floor(), Muted(), DefaultDevice(), NullDevice()};
  std::vector<StartFigures> starts(programs.size());
  std::vector<IdleFigures> idles(programs.size());

  // Waiting first: it tells whether the machine's default device exists.
  for (int run = 0; run < IdleRuns; ++run) {
    for (std::size_t p = 1; p < programs.size(); ++p) {
      Take<bool>(failures, "waiting (" + programs[p].label + ")", [&] {
        MeasureIdleOnce(programs[p], idles[p]);
        return true;
      });
    }
  }
  // Without a device the sound host's thread has ended by the menu.
  if (!idles[2].cpuMs.empty()) programs[2].label = idles[2].threads > 1 ? "sound, default device" : "no device found";

  bool startsOk = true;
  for (std::size_t p = 0; p < programs.size() && startsOk; ++p) {
    starts[p].label = programs[p].label;
    startsOk = Take<bool>(failures, "first screen (" + programs[p].label + ")", [&] {
                 starts[p].reference = ReferenceScreen(programs[p]);
                 return true;
               }).has_value();
  }
  std::set<std::string> mutedLibraries;
  for (int run = 0; run < StartRuns && startsOk; ++run) {
    for (std::size_t p = 0; p < programs.size() && startsOk; ++p) {
      startsOk = Take<bool>(failures, "start (" + programs[p].label + ")", [&] {
                   TimeOneStart(programs[p], starts[p], mutedLibraries);
                   return true;
                 }).has_value();
      if (p == 1) mutedLibraries = starts[1].libraries;
    }
  }

  std::vector<std::optional<GameFigures>> games;
  for (const ColorMode& mode : ColorModes) {
    games.push_back(Take<GameFigures>(failures, std::string("scripted game, ") + mode.name,
                                      [&] { return PlayScriptedGame(mode); }));
  }

  const std::optional<TurnFigures> turns =
      Take<TurnFigures>(failures, "the computer's turns", [] { return MeasureComputerTurns(); });

  const std::optional<LargeTerminalFigures> largeWindow = Take<LargeTerminalFigures>(
      failures, "a terminal of 320x150", [] { return MeasureLargeTerminal(std::nullopt); });
  const std::optional<LargeTerminalFigures> absurdSize = Take<LargeTerminalFigures>(
      failures, "a terminal of 65535x65535", [] { return MeasureLargeTerminal(AbsurdSize); });

  std::printf("Zifferon in pseudo-terminals (%dx%d) against the floor program in the same run\n", Columns, Rows);
  std::printf("program: %s\nfloor:   %s (ncursesw, one framed colour screen, waits for a key)\n", ZIFFERON_BINARY,
              ZIFFERON_FLOOR_BINARY);
  std::printf("figures: median (lowest-highest) of %d starts each, the programs taking turns run by run\n\n",
              StartRuns);

  if (startsOk) {
    const StartFigures& floor = starts[0];
    const Spread floorScreen = SpreadOf(floor.screenMs);
    const Spread floorCpu = SpreadOf(floor.cpuMs);
    const Spread floorPeak = SpreadOf(floor.peakKb);
    std::printf("Exec to the complete first screen (the title; the floor's screen)\n");
    for (const StartFigures& figures : starts) {
      const Spread spread = SpreadOf(figures.screenMs);
      PrintLine(figures.label, ShowSpread(spread, "ms"),
                &figures == &floor ? "" : RatioGoal(spread.median, floorScreen.median, TitleTimeGoal));
    }
    std::printf("\nProcessor time from exec to the complete first screen (every thread, exact)\n");
    for (std::size_t p = 0; p < starts.size(); ++p) {
      const Spread spread = SpreadOf(starts[p].cpuMs);
      std::string goal;
      if (p == 1) goal = RatioGoal(spread.median, floorCpu.median, StartCpuGoal);
      if (p >= 2) goal = "(with the sound library's loading for the first tone, on the sound thread)";
      PrintLine(starts[p].label, ShowSpread(spread, "ms"), goal);
    }
    std::printf("\nPeak resident memory (VmHWM) at the complete first screen\n");
    for (std::size_t p = 0; p < starts.size(); ++p) {
      const StartFigures& figures = starts[p];
      const Spread spread = SpreadOf(figures.peakKb);
      std::string goal;
      if (p == 1) goal = RatioGoal(spread.median, floorPeak.median, MutedMemoryGoal);
      if (p >= 2) goal = "(the sound library loading for the first tone; see below)";
      PrintLine(figures.label, ShowSpread(spread, "MB", 1.0 / 1024), goal);
    }
    for (std::size_t p = 2; p < starts.size(); ++p) {
      const Spread spread = SpreadOf(starts[p].withoutSoundLibrariesKb);
      PrintLine(starts[p].label + ", before the first tone", ShowSpread(spread, "MB", 1.0 / 1024),
                RatioGoal(spread.median, floorPeak.median, SoundMemoryGoal));
    }
    std::printf("  (before the first tone: resident less the pages of the libraries the sound brought in; what\n"
                "   they allocated is still counted)\n");
    std::printf("\nShared libraries mapped at the complete first screen\n");
    for (std::size_t p = 0; p < starts.size(); ++p) {
      const StartFigures& figures = starts[p];
      const bool sdl = std::any_of(figures.libraries.begin(), figures.libraries.end(),
                                   [](const std::string& path) { return path.find("libSDL2") != std::string::npos; });
      PrintLine(figures.label, Format("%zu%s", figures.libraries.size(), sdl ? ", SDL's among them" : ""),
                p == 1 ? "goal: none of SDL's: " + Verdict(!sdl) : "");
    }
  }

  std::printf("\nPeak resident memory (VmHWM) at the main menu, the tones of the start played (goal: with sound\n"
              "at most %.1fx the muted program's)\n",
              SoundToMutedMemoryGoal);
  const double mutedPeakKb = SpreadOf(idles[1].peakKb).median;
  for (std::size_t p = 1; p < programs.size(); ++p) {
    if (idles[p].peakKb.empty()) continue;
    const Spread spread = SpreadOf(idles[p].peakKb);
    std::string goal;
    if (p >= 2 && mutedPeakKb > 0) {
      const double ratio = spread.median / mutedPeakKb;
      goal = Format("%.2fx muted, goal <= %.1fx: ", ratio, SoundToMutedMemoryGoal) + Verdict(ratio <= SoundToMutedMemoryGoal);
    }
    PrintLine(programs[p].label, ShowSpread(spread, "MB", 1.0 / 1024), goal);
  }

  std::printf("\nProcessor time while waiting at the main menu, %.0f s after the last tone's device tail,\n"
              "%d runs each (goal: under %.1f%% of one core)\n",
              IdleSeconds, IdleRuns, IdleGoalPercent);
  for (std::size_t p = 1; p < programs.size(); ++p) {
    const IdleFigures& idle = idles[p];
    if (idle.cpuMs.empty()) {
      PrintLine(programs[p].label, "(failed)");
      continue;
    }
    const Spread cpu = SpreadOf(idle.cpuMs);
    const double percent = 100 * cpu.high / (1000 * IdleSeconds);
    PrintLine(programs[p].label + Format(", %ld thread%s", idle.threads, idle.threads == 1 ? "" : "s"),
              Format("%.3f ms (%.3f-%.3f) = %.3f%%", cpu.median, cpu.low, cpu.high, percent),
              Verdict(percent < IdleGoalPercent) + (idle.threadsChanged ? " (threads changed meanwhile)" : "") +
                  Format(", %.0f bytes written", SpreadOf(idle.bytes).high));
  }

  std::printf("\nBytes to the terminal, a scripted game from the start to the quit prompt, muted\n"
              "(lower bound: from each screen the player waits at to the next, the changed cells' characters,\n"
              " the cheapest cursor moves and the shortest colour changes the mode allows)\n");
  for (std::size_t m = 0; m < games.size(); ++m) {
    if (!games[m]) {
      PrintLine(ColorModes[m].name, "(failed)");
      continue;
    }
    const GameFigures& game = *games[m];
    PrintLine(ColorModes[m].name,
              Format("%zu bytes, bound %zu, colours %.0f%%", game.bytes, game.lowerBound,
                     100.0 * static_cast<double>(game.colorBytes) / static_cast<double>(game.bytes)),
              Format("%.2fx bound, goal <= %.2fx: ", static_cast<double>(game.bytes) / static_cast<double>(game.lowerBound),
                     BytesGoal) +
                  Verdict(static_cast<double>(game.bytes) <= BytesGoal * static_cast<double>(game.lowerBound)));
  }
  if (games[1] && startsOk) {
    const double floorPeak = SpreadOf(starts[0].peakKb).median;
    PrintLine("muted, peak resident over the whole game", Format("%.1f MB", static_cast<double>(games[1]->peakKb) / 1024),
              RatioGoal(static_cast<double>(games[1]->peakKb), floorPeak, MutedMemoryGoal));
  }

  PrintTurns(turns);

  std::printf("\nA terminal that says it is %dx%d, muted, drawn on its top left %dx%d, against a terminal of\n"
              "that size (goal: no dearer)\n",
              AbsurdSize, AbsurdSize, DrawnColumns, DrawnRows);
  const auto noDearer = [&](double figure, double large) {
    return Format("%.2fx %dx%d, goal <= %.2fx: ", figure / large, DrawnColumns, DrawnRows, LargeTerminalGoal) +
           Verdict(figure <= LargeTerminalGoal * large);
  };
  if (absurdSize && largeWindow) {
    const Spread repaint = SpreadOf(absurdSize->repaintMs);
    PrintLine("a new size to the screen drawn again", ShowSpread(repaint, "ms"),
              noDearer(repaint.median, SpreadOf(largeWindow->repaintMs).median));
    PrintLine("\"n\" to the complete prompt", Format("%.1f ms", absurdSize->answerMs),
              Format("(%dx%d: %.1f ms)", DrawnColumns, DrawnRows, largeWindow->answerMs));
    const double percent = 100 * absurdSize->idleCpuMs / (1000 * IdleSeconds);
    PrintLine("processor time waiting at the prompt", Format("%.3f ms = %.3f%%", absurdSize->idleCpuMs, percent),
              Format("goal: under %.1f%%: ", IdleGoalPercent) + Verdict(percent < IdleGoalPercent));
    PrintLine("peak resident", Format("%.1f MB", static_cast<double>(absurdSize->peakKb) / 1024),
              noDearer(static_cast<double>(absurdSize->peakKb), static_cast<double>(largeWindow->peakKb)));
  } else {
    PrintLine("(failed)", "");
  }

  std::remove(NullDeviceConfigurationPath().c_str());
  for (const std::string& failure : failures) std::printf("FAILED: %s\n", failure.c_str());
  return failures.empty() ? 0 : 1;
}
