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
  started = true;
  anchorSeconds = wantedSeconds;
  samplesSinceAnchor = bufferSamples;
  return wantedSeconds;
}

}  // namespace Hosts
