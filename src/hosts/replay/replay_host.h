// A host that plays a recorded script of keys and prints the last screen:
// each character of the script is one key, handed to the game at one of its
// waits for input (a line's end is Enter); when the script is spent the
// screen as it stands is printed, row by row, and the program ends. No
// player, no mouse, no clock but the system's.
#pragma once

#include <cstdio>
#include <string>

#include "pc/host.h"
#include "pc/machine.h"

namespace Hosts {

class ReplayHost final : public Pc::Host {
 public:
  ReplayHost(Pc::Machine& machine, std::string script, std::FILE* out = stdout);
  ~ReplayHost() override;
  ReplayHost(const ReplayHost&) = delete;
  ReplayHost& operator=(const ReplayHost&) = delete;

  void Present(Pc::ShowMoment) override {}
  void Sleep(const Pc::Wake& wake) override;
  double MonotonicSeconds() override;
  Pc::WallClockTime LocalTime() override;
  void Bell() override {}

  // The screen's 25 rows as UTF-8 text.
  std::string ScreenText() const;

 private:
  Pc::Machine& machine;
  std::string script;
  std::size_t next = 0;
  std::FILE* out;
};

// The script of standard input, to its end.
std::string ReadStandardInput();

}  // namespace Hosts
