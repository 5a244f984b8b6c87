// The game's journal on the page (web/journal.js): kept in the browser's
// storage of the page's own origin, resumed when the page comes back after
// a reload, a closed tab or a browser that ended it; a journal the player
// gives the page played back; a new game when the player asks.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "pc/journal_host.h"
#include "pc/machine.h"

namespace Hosts {

class PageJournal final : public Pc::JournalSink {
 public:
  // Finds what the page keeps and decides, rehearsing a journal before it
  // is used; says on the page in one line why one cannot be.
  explicit PageJournal(std::function<void()> runFromStart);
  ~PageJournal() override;
  PageJournal(const PageJournal&) = delete;
  PageJournal& operator=(const PageJournal&) = delete;

  // Comes between the machine and its host for this run of the program.
  void Attach(Pc::Machine& machine, Pc::Host& host);
  // The program ended; by the game's own quit, the journal ends.
  void ProgramEnded();

  void Append(std::string_view record) override;

 private:
  std::function<void()> runFromStart;
  bool keeping = false;
  std::optional<Pc::Journal> playback;
  Pc::JournalHost::Pace pace = Pc::JournalHost::Pace::AtOnce;
  std::unique_ptr<Pc::JournalHost> journalHost;
};

// The page asked for another start (a new game, a journal to play back):
// whether the program's end came from that, not from the game.
bool PageAskedForRestart();

}  // namespace Hosts
