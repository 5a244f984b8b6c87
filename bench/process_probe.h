// What the kernel says about a running process: its processor time and its
// peak memory, read from /proc.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace Bench {

// The process called commandName whose parent's parent is this process:
// the game the pseudo-terminal's little shell runs as its job.
std::optional<pid_t> FindGrandchild(const std::string& commandName);

struct ProcessorTime {
  double statSeconds = 0;     // utime + stime of /proc/PID/stat, every thread, in clock ticks
  double runningSeconds = 0;  // the scheduler's nanosecond account, summed over the threads
  bool runningKnown = false;  // false where the kernel keeps no such account
};

// Throws std::runtime_error when the process is gone.
ProcessorTime ProcessorTimeOf(pid_t pid);

// A "Name:  value kB" line of /proc/PID/status (VmHWM, VmRSS), or the
// number of a plain one (Threads); nullopt when missing.
std::optional<long> StatusNumber(pid_t pid, const std::string& name);

}  // namespace Bench
