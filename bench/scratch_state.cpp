/*
 * Makes a uniquely named temporary folder and puts its path in this process's environment, so the
 * object must be built before the programs meant to inherit it and outlive them.
 */
#include "scratch_state.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace Bench {

ScratchStateHome::ScratchStateHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zifferon-bench-state-XXXXXX").string();
  // mkdtemp writes the final name over the X's, so it needs a writable copy ending in a null.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make a state folder for the benchmark");
  folder = name.data();
  setenv("XDG_STATE_HOME", folder.c_str(), 1);
}

ScratchStateHome::~ScratchStateHome() {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace Bench
