#include "hosts/sound/sample_clock.h"

#include <algorithm>
#include <cmath>

namespace Hosts {

namespace {

bool AnyNoteBetween(std::span<const Pc::Note> notes, double fromSeconds, double toSeconds) {
  return std::any_of(notes.begin(), notes.end(), [&](const Pc::Note& note) {
    return note.startSeconds < toSeconds && note.EndSeconds() > fromSeconds;
  });
}

}  // namespace

double SampleClock::NextBuffer(double nowSeconds, int bufferSamples, std::span<const Pc::Note> notes) {
  const double wantedSeconds = nowSeconds - lagSeconds;
  if (started) {
    const double continuedSeconds = anchorSeconds + static_cast<double>(samplesSinceAnchor) / sampleRateHz;
    const double bufferSeconds = bufferSamples / sampleRateHz;
    // Moving the clock would skip or repeat the stretch between the two
    // times; that is harmless only where no note lies, pauses included.
    const bool withinDrift = std::abs(continuedSeconds - wantedSeconds) <= MaxDriftSeconds;
    if (withinDrift && AnyNoteBetween(notes, std::min(continuedSeconds, wantedSeconds),
                               std::max(continuedSeconds, wantedSeconds) + bufferSeconds)) {
      samplesSinceAnchor += bufferSamples;
      return continuedSeconds;
    }
  }
  double startSeconds = wantedSeconds;
  if (!started) {
    // The earliest tone due already, as far back as the limit allows.
    const double earliestSeconds = wantedSeconds - lateStartLimitSeconds;
    for (const Pc::Note& note : notes) {
      if (note.EndSeconds() > earliestSeconds) startSeconds = std::min(startSeconds, note.startSeconds);
    }
    startSeconds = std::max(startSeconds, earliestSeconds);
  }
  started = true;
  anchorSeconds = startSeconds;
  samplesSinceAnchor = bufferSamples;
  return startSeconds;
}

}  // namespace Hosts
