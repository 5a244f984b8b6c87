// The tones a sound host has heard of, each once and in order, kept until
// they have been rendered. The speaker forgets a tone as soon as it is over
// by the game's clock; a tick of 1/32 tick can be queued and forgotten
// between two audio callbacks, so the host writes down every tone as it is
// queued and renders from its own record.
#pragma once

#include <limits>
#include <span>
#include <vector>

#include "pc/speaker.h"

namespace Hosts {

class NoteLog {
 public:
  // A tone already in the log (seen once from the speaker's listener and
  // again in its schedule) is not added twice.
  void Add(const Pc::Note& note);
  void Add(std::span<const Pc::Note> notes);
  // Drops the tones that are over by then.
  void ForgetBefore(double seconds);

  std::span<const Pc::Note> Notes() const { return notes; }

 private:
  std::vector<Pc::Note> notes;
  // The speaker's tones follow one another, so a tone that starts before
  // the end of the last one written down is one the log has had.
  double knownUntilSeconds = -std::numeric_limits<double>::infinity();
};

}  // namespace Hosts
