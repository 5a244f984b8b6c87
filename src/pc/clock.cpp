/*
 * Turns the system's clock readings into plain seconds and local calendar fields.
 */
#include "pc/clock.h"

#include <time.h>

namespace Pc {

double MonotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

WallClockTime LocalTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  WallClockTime time;
  // tm counts years from 1900 and months from 0.
  time.year = local.tm_year + 1900;
  time.month = local.tm_mon + 1;
  time.day = local.tm_mday;
  time.hour = local.tm_hour;
  time.minute = local.tm_min;
  // tm holds whole seconds; the fraction comes from the same reading.
  time.second = local.tm_sec + static_cast<double>(now.tv_nsec) * 1e-9;
  return time;
}

}  // namespace Pc
