// Every test program that starts the game gives it a state folder of the
// program's own (XDG_STATE_HOME), so that a game a test leaves unfinished
// is never resumed by another test, nor by the player's own game. Runs
// of one test share it, as one player's do.
#pragma once

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Testing {

class PrivateStateHome {
 public:
  PrivateStateHome() {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp") +
                          "/zifferon-state-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder = pattern;
    setenv("XDG_STATE_HOME", folder.c_str(), 1);
  }
  ~PrivateStateHome() {
    if (folder.empty() || getpid() != owner) return;
    nftw(
        folder.c_str(), [](const char* path, const struct stat*, int, FTW*) { return std::remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
  }
  PrivateStateHome(const PrivateStateHome&) = delete;
  PrivateStateHome& operator=(const PrivateStateHome&) = delete;

  const std::string& Folder() const { return folder; }

 private:
  std::string folder;
  pid_t owner = getpid();
};

// Made as the program starts, before any test runs.
inline const PrivateStateHome privateStateHome;

}  // namespace Testing
