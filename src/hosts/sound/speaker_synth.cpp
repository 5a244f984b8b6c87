#include "hosts/sound/speaker_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Hosts {

namespace {

// A time that falls on a sample, give or take the rounding of the
// subtraction, belongs to that sample and not to the next.
constexpr double SampleRoundingSlack = 1e-6;

// The first sample at or after a time.
std::int64_t SampleAtOrAfter(double seconds, double startSeconds, double sampleRateHz) {
  return static_cast<std::int64_t>(std::ceil((seconds - startSeconds) * sampleRateHz - SampleRoundingSlack));
}

// The fade at a tone's edges, from the samples since its start and until its
// end. Even the outermost samples keep a little level, so a tone occupies
// exactly its samples.
float EdgeGain(double samplesSinceStart, double samplesUntilEnd, double rampSamples) {
  const double position = std::clamp((std::min(samplesSinceStart, samplesUntilEnd) + 0.5) / rampSamples, 0.0, 1.0);
  const double s = std::sin(std::numbers::pi / 2 * position);
  return static_cast<float>(s * s);
}

void RenderTone(const Pc::Note& note, double startSeconds, double sampleRateHz, std::span<float> samples) {
  const auto count = static_cast<std::int64_t>(samples.size());
  const std::int64_t first = std::max<std::int64_t>(0, SampleAtOrAfter(note.startSeconds, startSeconds, sampleRateHz));
  const std::int64_t last = std::min(count, SampleAtOrAfter(note.EndSeconds(), startSeconds, sampleRateHz));
  const double pitchHz = SpeakerPitchHz(note.frequencyHz);
  const double rampSamples = std::max(1.0, EdgeRampSeconds * sampleRateHz);
  const double durationSamples = note.durationSeconds * sampleRateHz;
  const double offsetSamples = (startSeconds - note.startSeconds) * sampleRateHz;
  for (std::int64_t n = first; n < last; ++n) {
    const double sinceStart = std::max(0.0, offsetSamples + static_cast<double>(n));
    const double cycles = sinceStart / sampleRateHz * pitchHz;
    const float polarity = cycles - std::floor(cycles) < 0.5 ? 1.0f : -1.0f;
    const float gain = EdgeGain(sinceStart, durationSamples - sinceStart, rampSamples);
    samples[static_cast<std::size_t>(n)] = polarity * SpeakerLevel * gain;
  }
}

}  // namespace

void RenderNotes(std::span<const Pc::Note> notes, double startSeconds, double sampleRateHz,
                 std::span<float> samples) {
  std::fill(samples.begin(), samples.end(), 0.0f);
  for (const Pc::Note& note : notes) {
    if (!note.Silent()) RenderTone(note, startSeconds, sampleRateHz, samples);
  }
}

void RenderNotes(std::span<const Pc::Note> notes, double startSeconds, double sampleRateHz,
                 std::span<std::int16_t> samples) {
  std::array<float, 512> chunk{};
  for (std::size_t done = 0; done < samples.size(); done += chunk.size()) {
    const std::size_t length = std::min(chunk.size(), samples.size() - done);
    const std::span<float> part(chunk.data(), length);
    RenderNotes(notes, startSeconds + static_cast<double>(done) / sampleRateHz, sampleRateHz, part);
    for (std::size_t i = 0; i < length; ++i) {
      samples[done + i] = static_cast<std::int16_t>(std::lround(part[i] * 32767.0f));
    }
  }
}

}  // namespace Hosts
