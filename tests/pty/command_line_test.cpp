// The program's own command line: the help and the version, wherever they
// are sent.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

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

TEST(CommandLine, WindowWithoutADisplayEndsWithAMessage) {
  // The run has neither DISPLAY nor WAYLAND_DISPLAY.
  const PlainRun run = RunWithStreams(ZIFFERON_BINARY, {"--window", "--mute"}, StandardInput::DevNull,
                                      StandardOutput::Pipe);
  EXPECT_TRUE(WIFEXITED(run.waitStatus) && WEXITSTATUS(run.waitStatus) == 1) << run.waitStatus;
  EXPECT_EQ(run.standardError,
            "zifferon: no display to open the window on: DISPLAY and WAYLAND_DISPLAY are not set\n");
}

}  // namespace
}  // namespace PtyTest
