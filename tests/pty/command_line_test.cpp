// The program's own command line: the help and the version, wherever they
// are sent.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "pty/plain_run.h"

namespace PtyTest {
namespace {

TEST(CommandLine, HelpAndVersionReportAWriteThatFailed) {
  struct Case {
    const char* argument;
    StandardOutput output;
    int status;
    const char* standardError;
  };
  const Case cases[] = {
      {"--help", StandardOutput::Pipe, 0, ""},
      {"--version", StandardOutput::Pipe, 0, ""},
      {"--help", StandardOutput::FullDevice, 1, "zifferon: write error: No space left on device\n"},
      {"--version", StandardOutput::FullDevice, 1, "zifferon: write error: No space left on device\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.argument) + (c.output == StandardOutput::Pipe ? " to a pipe" : " to /dev/full"));
    const PlainRun run = RunWithStreams(ZIFFERON_BINARY, {c.argument}, StandardInput::DevNull, c.output);
    EXPECT_TRUE(WIFEXITED(run.waitStatus) && WEXITSTATUS(run.waitStatus) == c.status) << run.waitStatus;
    EXPECT_EQ(run.standardError, c.standardError);
    if (c.output == StandardOutput::Pipe) {
      EXPECT_EQ(run.standardOutput.rfind("zifferon ", 0), 0u) << run.standardOutput;
    }
  }
}

// What cannot be written ends the program with a message, in every host
// that writes to standard output: the game goes on for nobody otherwise.
TEST(CommandLine, TheHostsThatWriteToStandardOutputReportAWriteThatFailed) {
  struct Case {
    const char* name;
    StandardInput input;
    StandardOutput output;
    const char* standardError;
  };
  const Case cases[] = {
      {"lines from a script to /dev/full", StandardInput::DevNull, StandardOutput::FullDevice,
       "zifferon: write error: No space left on device\n"},
      {"lines from a script with no output", StandardInput::DevNull, StandardOutput::Closed,
       "zifferon: write error: Bad file descriptor\n"},
      {"lines from a terminal to /dev/full", StandardInput::Terminal, StandardOutput::FullDevice,
       "zifferon: write error: No space left on device\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlainRun run = RunWithStreams(ZIFFERON_BINARY, {"--lines", "--mute"}, c.input, c.output);
    EXPECT_TRUE(WIFEXITED(run.waitStatus) && WEXITSTATUS(run.waitStatus) == 1) << run.waitStatus;
    EXPECT_EQ(run.standardError, c.standardError);
  }
  // The terminal host, its screen a terminal of its own that goes away
  // while the keys still come.
  const PlainRun run = RunWithOutputTerminalGone(ZIFFERON_BINARY, {"--mute"}, "xterm-256color");
  EXPECT_FALSE(run.terminalOutput.empty()) << "nothing shown: " << run.standardError;
  EXPECT_TRUE(WIFEXITED(run.waitStatus) && WEXITSTATUS(run.waitStatus) == 1) << run.waitStatus;
  EXPECT_EQ(run.standardError, "zifferon: write error: Input/output error\n");
}

// The journal's options name their file; without it the program says so.
TEST(CommandLine, TheJournalsOptionsWithoutAFileSayWhatIsMissing) {
  for (const char* option : {"--replay", "--record"}) {
    SCOPED_TRACE(option);
    const PlainRun run = RunWithStreams(ZIFFERON_BINARY, {"--mute", option}, StandardInput::DevNull,
                                        StandardOutput::Pipe);
    EXPECT_TRUE(WIFEXITED(run.waitStatus) && WEXITSTATUS(run.waitStatus) == 2) << run.waitStatus;
    EXPECT_EQ(run.standardError.rfind(std::string("zifferon: ") + option + " needs the journal's FILE; usage: ", 0),
              0u)
        << run.standardError;
  }
}

TEST(CommandLine, WindowWithoutADisplayEndsWithAMessage) {
  // The run has neither DISPLAY nor WAYLAND_DISPLAY, unless the case names
  // one; a program that plays on unseen is stopped after a while.
  struct Case {
    const char* name;
    const char* display;  // DISPLAY's value, if any
    const char* standardError;
  };
  const Case cases[] = {
      {"no display named", nullptr,
       "zifferon: no display to open the window on: DISPLAY and WAYLAND_DISPLAY are not set\n"},
      {"a display that does not answer", ":65534",
       "zifferon: no display to open the window on: the one DISPLAY or WAYLAND_DISPLAY names does not answer\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A sanitizer build excuses what the display's libraries keep to the end.
    std::vector<std::string> command = {"60", "/usr/bin/env",
                                        "LSAN_OPTIONS=suppressions=" ZIFFERON_LEAK_SUPPRESSIONS,
                                        ZIFFERON_BINARY, "--window", "--mute"};
    if (c.display) command.insert(command.begin() + 3, std::string("DISPLAY=") + c.display);
    const PlainRun run = RunWithStreams("/usr/bin/timeout", command, StandardInput::DevNull, StandardOutput::Pipe);
    EXPECT_TRUE(WIFEXITED(run.waitStatus) && WEXITSTATUS(run.waitStatus) == 1) << run.waitStatus;
    // The display's libraries may have had their say before.
    EXPECT_NE(run.standardError.find(c.standardError), std::string::npos) << run.standardError;
  }
}

}  // namespace
}  // namespace PtyTest
