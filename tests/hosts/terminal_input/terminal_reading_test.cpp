// Reading a terminal's bytes without waiting: what is there is decoded, and
// a terminal that is gone is told apart from one with nothing to say, so
// that a host never spins on a descriptor that only ever reads its end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <vector>

#include "hosts/terminal_input/terminal_reading.h"

namespace {

using Hosts::FeedWaitingBytes;
using Hosts::InputDecoder;
using Hosts::InputEvent;

class TerminalReadingTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const int descriptor : opened) close(descriptor);
  }
  int Keep(int descriptor) {
    EXPECT_GE(descriptor, 0);
    opened.push_back(descriptor);
    return descriptor;
  }
  void Close(int descriptor) {
    close(descriptor);
    std::erase(opened, descriptor);
  }
  // A pseudo-terminal's two ends, the program's in raw mode as a host
  // sets it: the terminal's end, then the program's.
  std::pair<int, int> Terminal() {
    const int terminal = Keep(posix_openpt(O_RDWR | O_NOCTTY));
    EXPECT_EQ(grantpt(terminal), 0);
    EXPECT_EQ(unlockpt(terminal), 0);
    const int program = Keep(open(ptsname(terminal), O_RDWR | O_NOCTTY));
    termios modes{};
    tcgetattr(program, &modes);
    cfmakeraw(&modes);
    tcsetattr(program, TCSANOW, &modes);
    return {terminal, program};
  }
  static bool Gone(int descriptor, std::vector<InputEvent>& events) {
    InputDecoder decoder;
    return FeedWaitingBytes(descriptor, decoder, 0, events);
  }

 private:
  std::vector<int> opened;
};

TEST_F(TerminalReadingTest, WhatIsWaitingIsReadAndAGoneTerminalIsToldApart) {
  const auto [terminal, program] = Terminal();
  std::vector<InputEvent> events;
  EXPECT_FALSE(Gone(program, events)) << "nothing typed yet";
  EXPECT_TRUE(events.empty());
  ASSERT_EQ(write(terminal, "ab", 2), 2);
  pollfd typed{program, POLLIN, 0};
  ASSERT_EQ(poll(&typed, 1, 10000), 1);
  EXPECT_FALSE(Gone(program, events));
  EXPECT_EQ(events.size(), 2U);

  // The terminal closed: a hangup.
  Close(terminal);
  events.clear();
  EXPECT_TRUE(Gone(program, events));

  // A descriptor that reads its end at once, every time (the terminal
  // gone without a hangup leaves the same): gone, not read again and again.
  const int ended = Keep(open("/dev/null", O_RDONLY));
  EXPECT_TRUE(Gone(ended, events));
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  Keep(pipeEnds[0]);
  Keep(pipeEnds[1]);
  Close(pipeEnds[1]);
  EXPECT_TRUE(Gone(pipeEnds[0], events));
  EXPECT_TRUE(events.empty());
}

}  // namespace
