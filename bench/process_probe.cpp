/*
 * Reads facts about processes from the text files under /proc. ReadStat parses one stat file;
 * ChildrenOf scans the directory with it to match parents, and FindGrandchild runs that scan on
 * two levels. ProcessorTimeOf joins the stat ticks with the per-thread schedstat figures, and
 * StatusNumber picks one line of status. Nothing is cached, so a call sees the processes as they
 * are then.
 */
#include "process_probe.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace Bench {

namespace {

struct StatLine {
  std::string command;
  pid_t parent = 0;
  long userTicks = 0;
  long systemTicks = 0;
};

// "pid (command) state ppid ...": the command may hold blanks and
// parentheses, so the fields are counted from its last ')'.
std::optional<StatLine> ReadStat(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  if (!std::getline(file, line)) return std::nullopt;
  const std::size_t open = line.find('(');
  const std::size_t close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
  StatLine stat;
  stat.command = line.substr(open + 1, close - open - 1);
  std::istringstream fields(line.substr(close + 2));
  std::vector<std::string> values;
  for (std::string value; fields >> value;) values.push_back(value);
  // From the state on: state(3) ppid(4) ... utime(14) stime(15).
  if (values.size() < 13) return std::nullopt;
  // values[0] is field 3, so field n stands at values[n - 3]: ppid(4) at 1, utime(14) at 11,
  // stime(15) at 12.
  stat.parent = static_cast<pid_t>(std::atol(values[1].c_str()));
  stat.userTicks = std::atol(values[11].c_str());
  stat.systemTicks = std::atol(values[12].c_str());
  return stat;
}

std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return children;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    // Keeps the entries that are a number to their last character: "1234" passes, "self" has no
    // digits and "12a" stops early.
    if (end == entry->d_name || *end != '\0') continue;
    const std::optional<StatLine> stat = ReadStat(std::string("/proc/") + entry->d_name + "/stat");
    // A process may end between readdir and the read of its stat; it then gives nullopt and is
    // passed over.
    if (stat && stat->parent == parent) children.push_back(static_cast<pid_t>(pid));
  }
  closedir(proc);
  return children;
}

std::string ProcPath(pid_t pid, const std::string& name) { return "/proc/" + std::to_string(pid) + "/" + name; }

}  // namespace

std::optional<pid_t> FindGrandchild(const std::string& commandName) {
  for (const pid_t shell : ChildrenOf(getpid())) {
    for (const pid_t job : ChildrenOf(shell)) {
      const std::optional<StatLine> stat = ReadStat(ProcPath(job, "stat"));
      if (stat && stat->command == commandName) return job;
    }
  }
  return std::nullopt;
}

ProcessorTime ProcessorTimeOf(pid_t pid) {
  const std::optional<StatLine> stat = ReadStat(ProcPath(pid, "stat"));
  if (!stat) throw std::runtime_error("process " + std::to_string(pid) + " is gone");
  ProcessorTime time;
  // Ticks over ticks a second: 7 ticks at 100 a second make 0.07 s.
  time.statSeconds = static_cast<double>(stat->userTicks + stat->systemTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
  // The ticks above are 10 ms coarse, a good part of what an idle wait may
  // cost in seconds; the scheduler's own account is exact.
  DIR* tasks = opendir(ProcPath(pid, "task").c_str());
  if (tasks == nullptr) return time;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream schedstat(ProcPath(pid, std::string("task/") + entry->d_name + "/schedstat"));
    long long runningNs = 0;
    // The first number of schedstat is the time spent running. A thread that ended since readdir
    // adds nothing, and one readable thread is enough to set runningKnown.
    if (schedstat >> runningNs) {
      time.runningSeconds += static_cast<double>(runningNs) / 1e9;
      time.runningKnown = true;
    }
  }
  closedir(tasks);
  return time;
}

std::optional<long> StatusNumber(pid_t pid, const std::string& name) {
  std::ifstream status(ProcPath(pid, "status"));
  for (std::string line; std::getline(status, line);) {
    // The colon keeps a name from matching a longer one. atol skips the blanks and stops at the
    // unit: "VmHWM:  2048 kB" gives 2048.
    if (line.starts_with(name + ":")) return std::atol(line.c_str() + name.size() + 1);
  }
  return std::nullopt;
}

}  // namespace Bench
