// The PC's clocks as every host reads them: one monotonic clock for the
// game's waits and the speaker's queue (the sound host maps its samples onto
// the same one), and the local wall-clock time for the time of day.
#pragma once

namespace Pc {

struct WallClockTime {
  int year = 1990;
  int month = 1;  // 1-12
  int day = 1;
  int hour = 0;
  int minute = 0;
  double second = 0;  // with its fraction

  double SecondsSinceMidnight() const { return hour * 3600.0 + minute * 60.0 + second; }
};

// CLOCK_MONOTONIC, in seconds.
double MonotonicSeconds();
// The system's local time.
WallClockTime LocalTime();

}  // namespace Pc
