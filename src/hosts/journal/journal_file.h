// A journal's file: where the game keeps its own, opened and locked so that
// two games at once never share one, read with a bound, appended record by
// record, and a broken one set aside beside it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pc/journal_host.h"

namespace Hosts {

// $XDG_STATE_HOME/zifferon (an absolute path only), else
// $HOME/.local/state/zifferon; empty when there is no home to find.
std::string JournalFolderFromEnvironment();
// Makes the folder and every missing one above it, each 0700. False, with
// the reason, when it cannot be made.
bool MakeJournalFolder(const std::string& path, std::string& error);

class JournalFile final : public Pc::JournalSink {
 public:
  enum class Lock { Exclusive, None };
  // Opens (creating it 0600 where asked) and locks it; a link is not
  // followed. Null, with the reason, when it cannot be opened; with
  // inUse set when another game holds its lock.
  static std::unique_ptr<JournalFile> Open(const std::string& path, bool create, Lock lock, std::string& error,
                                           bool* inUse = nullptr);
  ~JournalFile() override;
  JournalFile(const JournalFile&) = delete;
  JournalFile& operator=(const JournalFile&) = delete;

  // Its whole content, or nothing when it is larger than a journal can be
  // (then tooLarge is set) or cannot be read.
  std::optional<std::string> Read(bool& tooLarge, std::string& error) const;
  // Cuts it to its first bytes (a torn record's part goes), or empties it.
  bool CutTo(std::size_t bytes);
  double ModifiedSeconds() const;
  const std::string& Path() const { return path; }
  int Descriptor() const { return descriptor; }

  // One record, with one write. A write that fails stops the journal; the
  // reason stays for the end of the run.
  void Append(std::string_view record) override;
  const std::string& WriteError() const { return writeError; }

 private:
  JournalFile(std::string filePath, int fileDescriptor) : path(std::move(filePath)), descriptor(fileDescriptor) {}
  std::string path;
  int descriptor = -1;
  std::string writeError;
};

// Renames the file to a free name beside it ending in .bad; the name, or
// empty when none could be given.
std::string SetAside(const std::string& path);

}  // namespace Hosts
