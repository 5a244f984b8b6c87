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
  // A state folder for one start of the program, never given before (the
  // program makes it): unless a test shares one between starts on purpose,
  // no start resumes a game another one left.
  std::string FreshFolder() const { return folder + "/run-" + std::to_string(getpid()) + "-" + std::to_string(++runs); }
  // Whether the environment still names the program's own folder (a test
  // that names one of its own keeps it).
  static bool Unchosen() {
    const char* state = std::getenv("XDG_STATE_HOME");
    return state != nullptr && state == privateStateHomeFolder();
  }

 private:
  static std::string& privateStateHomeFolder();
  std::string folder;
  pid_t owner = getpid();
  mutable int runs = 0;
};

// Made as the program starts, before any test runs.
inline const PrivateStateHome privateStateHome;

inline std::string& PrivateStateHome::privateStateHomeFolder() {
  static std::string name = privateStateHome.Folder();
  return name;
}

}  // namespace Testing
