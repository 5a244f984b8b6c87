// The replay host: one key of the script at each wait for input, and at its
// end the last screen printed and the program ended.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "hosts/replay/replay_host.h"

namespace {

TEST(ReplayHostTest, OneKeyAtEachWaitThenTheLastScreenAndTheEnd) {
  Pc::Machine machine;
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  Hosts::ReplayHost host(machine, "a\n", out);
  machine.WaitForInput();
  EXPECT_EQ(machine.keyboard.Take(), (Pc::BiosKey{'a', 30}));
  EXPECT_FALSE(machine.keyboard.KeyWaiting());
  machine.WaitForInput();
  EXPECT_EQ(machine.keyboard.Take(), (Pc::BiosKey{13, 28})) << "a line's end is Enter";
  for (const char c : std::string("Done")) machine.screen.Write(static_cast<std::uint8_t>(c));
  try {
    machine.WaitForInput();
    ADD_FAILURE() << "the program goes on past its script";
  } catch (const Pc::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  std::rewind(out);
  char line[128] = {};
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  EXPECT_STREQ(line, "Done\n");
  int rows = 1;
  while (std::fgets(line, sizeof line, out)) ++rows;
  EXPECT_EQ(rows, 25);
  std::fclose(out);
}

}  // namespace
