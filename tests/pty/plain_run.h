// Runs a program without a terminal on some of its standard streams:
// standard input from a file, a pipe or a terminal; standard output to a
// pipe, a file or a terminal; everything written collected. Standard error
// is a pipe.
#pragma once

#include <string>
#include <vector>

namespace PtyTest {

struct PlainRun {
  int waitStatus = 0;
  std::string standardOutput;
  std::string standardError;
  std::string terminalOutput;  // what reached the terminal, if one was given
};

PlainRun RunWithInputFrom(const std::string& program, const std::string& inputPath);

enum class StandardInput {
  DevNull,
  Pipe,      // kept open and empty while the program runs
  Terminal,  // a pseudo-terminal, also the program's controlling terminal
};
enum class StandardOutput {
  Pipe,
  File,
  Terminal,
  FullDevice,  // /dev/full: every write fails
  Closed,      // no standard output at all
};

// Standard input a pipe that holds the script and then ends; standard
// output a pipe. The environment gets the NAME=value entries besides its own.
PlainRun RunWithScript(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment, const std::string& script);

// Standard input a terminal (the controlling one), standard output another
// terminal, of the type given, which goes away (its window closed) once
// the program has written to it; what reached it before is
// terminalOutput.
PlainRun RunWithOutputTerminalGone(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::string& term);

PlainRun RunWithStreams(const std::string& program, const std::vector<std::string>& arguments,
                        StandardInput input, StandardOutput output);

}  // namespace PtyTest
