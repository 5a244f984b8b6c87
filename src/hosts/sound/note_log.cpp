/*
 * Keeps notes in time order, appending at the back and dropping from the front.
 */
#include "hosts/sound/note_log.h"

#include <algorithm>

namespace Hosts {

void NoteLog::Add(const Pc::Note& note) {
  if (note.startSeconds < knownUntilSeconds) return;
  notes.push_back(note);
  knownUntilSeconds = note.EndSeconds();
}

void NoteLog::Add(std::span<const Pc::Note> newNotes) {
  for (const Pc::Note& note : newNotes) Add(note);
}

void NoteLog::ForgetBefore(double seconds) {
  const auto over = std::find_if(notes.begin(), notes.end(),
                                 [seconds](const Pc::Note& note) { return note.EndSeconds() > seconds; });
  // knownUntilSeconds is kept, so a note dropped here is not added again.
  notes.erase(notes.begin(), over);
}

}  // namespace Hosts
