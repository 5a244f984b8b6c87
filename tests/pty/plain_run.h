// Runs a program without a terminal: standard input from a file, standard
// output and error collected.
#pragma once

#include <string>

namespace PtyTest {

struct PlainRun {
  int waitStatus = 0;
  std::string standardOutput;
  std::string standardError;
};

PlainRun RunWithInputFrom(const std::string& program, const std::string& inputPath);

}  // namespace PtyTest
