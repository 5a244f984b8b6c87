// The program run again, as the page runs it after a quit: on a new machine,
// with nothing of the game's state touched from outside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "app/program_state.h"
#include "hosts/headless/headless_host.h"
#include "pc/machine.h"
#include "support/play_helpers.h"

namespace {

using Hosts::MouseSetup;
using Zifferon::ProgramState;

struct RunOutcome {
  ProgramState state;
  std::vector<std::string> screen;  // each row's characters, then its colours
};

RunOutcome RunOnNewMachine(MouseSetup mouse, const std::string& keys) {
  Pc::Machine machine;
  Hosts::HeadlessHost host(machine, mouse);
  Pc::MachineScope scope(machine);
  host.Keys(keys);
  try {
    Zifferon::RunProgram();
  } catch (const Hosts::ScriptSpent&) {
  } catch (const Pc::ProgramExit&) {
  }
  RunOutcome outcome{Zifferon::State, {}};
  for (int row = 1; row <= 25; ++row)
    outcome.screen.push_back(GamePlay::PictureRow(host, row) + " | " + GamePlay::ColourRow(host, row));
  return outcome;
}

void ExpectSameParts(const ProgramState& got, const ProgramState& wanted) {
  EXPECT_TRUE(got.screen == wanted.screen) << "the screen's part";
  EXPECT_TRUE(got.input == wanted.input) << "the input's part";
  EXPECT_TRUE(got.game == wanted.game) << "the game's part";
  EXPECT_TRUE(got.computer == wanted.computer) << "the computer's part";
  EXPECT_TRUE(got.app == wanted.app) << "the program flow's part";
}

TEST(RestartTest, ARunAfterAGameLeftHalfwayPlaysAsTheFirstRunOfTheProgram) {
  // Ann against the computer, up to her first guess: the round screen shows
  // the game's number and the hidden number is drawn.
  const std::string firstGuess = " \r" "1" "Ann\r" "y" "n";
  const RunOutcome first = RunOnNewMachine(MouseSetup::None, firstGuess);
  ASSERT_EQ(first.state.game.AttemptNumber, 1) << "not at Ann's first guess";

  // With the mouse in use, on the same number: Bea solves at her second
  // guess, the computer strikes candidates until it has it too, a second
  // round starts and Bea has typed half a guess.
  const std::string busyStart = "y \r" "1" "Bea\r" "y" "y";
  const std::string hidden = RunOnNewMachine(MouseSetup::Mouse, busyStart).state.game.HiddenNumber;
  const RunOutcome busy =
      RunOnNewMachine(MouseSetup::Mouse, busyStart + GamePlay::SolveAtAttempt(hidden, 2) + " " "y" "98");
  ASSERT_EQ(busy.state.game.RoundNumber, 2);
  ASSERT_GT(busy.state.game.ComputerTotal, 0);
  // Every part holds something of that game.
  const ProgramState fresh;
  EXPECT_FALSE(busy.state.screen == fresh.screen);
  EXPECT_FALSE(busy.state.input == fresh.input);
  EXPECT_FALSE(busy.state.game == fresh.game);
  EXPECT_FALSE(busy.state.computer == fresh.computer);
  EXPECT_FALSE(busy.state.app == fresh.app);

  const RunOutcome again = RunOnNewMachine(MouseSetup::None, firstGuess);
  ExpectSameParts(again.state, first.state);
  EXPECT_EQ(again.screen, first.screen);
}

}  // namespace
