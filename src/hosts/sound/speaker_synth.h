// The PC speaker's sound as samples: a square wave at the pitch the PC's
// timer can make, one tone after the other, never two at once. Nothing here
// knows of a device; the sound host feeds one with it, tests read it as is.
#pragma once

#include <cstdint>
#include <span>

#include "pc/speaker.h"

namespace Hosts {

// The timer's pitches are the stand-in PC's.
using Pc::SpeakerPitchHz;
using Pc::TimerClockHz;

// A tone's level as a fraction of full scale: a square wave is loud.
inline constexpr float SpeakerLevel = 0.25f;
// Each tone fades in and out over this long so that it starts and stops
// without a click. It must stay well below the shortest tone, 1/32 tick
// (about 1.7 ms), which still has to reach its full level.
inline constexpr double EdgeRampSeconds = 0.00025;

// Renders the notes into samples. Sample n lies at
// startSeconds + n / sampleRateHz on the notes' clock and belongs to the note
// whose [start, end) holds that time; between the notes and during the
// 32000 Hz pause a sample is 0. A tone's phase counts from its own start, so
// a note rendered over several calls is one unbroken wave.
void RenderNotes(std::span<const Pc::Note> notes, double startSeconds, double sampleRateHz,
                 std::span<float> samples);
void RenderNotes(std::span<const Pc::Note> notes, double startSeconds, double sampleRateHz,
                 std::span<std::int16_t> samples);

}  // namespace Hosts
