/*
 * Finds and makes the journal's folder, then opens, locks, reads, cuts and appends to a journal
 * through one descriptor. Open hands out an object only for a regular file, and an exclusive one
 * only once the lock is held; the destructor closes the descriptor. Failures come back as a reason
 * in text, except that a failed append is kept in the object and stops later appends.
 */
#include "hosts/journal/journal_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Hosts {

namespace {

std::string Reason(const std::string& what, int error) { return what + ": " + std::strerror(error); }

}  // namespace

std::string JournalFolderFromEnvironment() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/zifferon";
  const char* home = std::getenv("HOME");
  std::string homePath = home != nullptr ? home : "";
  // An unset, empty or relative HOME gives way to the home directory in the user database.
  if (homePath.empty() || homePath[0] != '/') {
    const passwd* entry = getpwuid(getuid());
    homePath = entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
  }
  if (homePath.empty() || homePath[0] != '/') return "";
  return homePath + "/.local/state/zifferon";
}

bool MakeJournalFolder(const std::string& path, std::string& error) {
  if (path.empty() || path[0] != '/') {
    error = "no folder for the journal";
    return false;
  }
  // Starting at 1 skips the root slash: for "/a/b" the parts are "/a" and then, with no slash
  // left, the whole "/a/b".
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = Reason(part, errno);
      return false;
    }
    if (slash == std::string::npos) break;
  }
  struct stat folder {};
  // EEXIST above is also what mkdir gives for a plain file, so what stands at the path is checked
  // here.
  if (lstat(path.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
    error = path + ": not a folder";
    return false;
  }
  // The journals are the player's alone, in a folder made before as well.
  if ((folder.st_mode & 0077) != 0 && folder.st_uid == geteuid()) chmod(path.c_str(), 0700);
  return true;
}

std::unique_ptr<JournalFile> JournalFile::Open(const std::string& path, bool create, Lock lock, std::string& error,
                                               bool* inUse) {
  if (inUse != nullptr) *inUse = false;
  const int writing = lock == Lock::Exclusive ? O_RDWR | O_APPEND : O_RDONLY;
  // With O_APPEND every write lands at the current end, so records follow on correctly after a cut
  // without any seek.
  const int descriptor = open(path.c_str(), writing | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | (create ? O_CREAT : 0), 0600);
  if (descriptor < 0) {
    error = Reason(path, errno);
    return nullptr;
  }
  struct stat file {};
  if (fstat(descriptor, &file) != 0 || !S_ISREG(file.st_mode)) {
    error = path + ": not a plain file";
    close(descriptor);
    return nullptr;
  }
  if (lock == Lock::Exclusive && flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    // Kept at once, since building the text and closing the descriptor may change errno.
    const int why = errno;
    error = why == EWOULDBLOCK ? path + ": in use by another game" : Reason(path, why);
    if (inUse != nullptr) *inUse = why == EWOULDBLOCK;
    close(descriptor);
    return nullptr;
  }
  return std::unique_ptr<JournalFile>(new JournalFile(path, descriptor));
}

JournalFile::~JournalFile() {
  if (descriptor >= 0) close(descriptor);
}

std::optional<std::string> JournalFile::Read(bool& tooLarge, std::string& error) const {
  tooLarge = false;
  struct stat file {};
  if (fstat(descriptor, &file) != 0) {
    error = Reason(path, errno);
    return std::nullopt;
  }
  if (file.st_size < 0 || static_cast<std::uint64_t>(file.st_size) > Pc::MaxJournalBytes) {
    tooLarge = true;
    return std::nullopt;
  }
  // Never more than the bound, whatever the file grows to meanwhile.
  std::string bytes(Pc::MaxJournalBytes + 1, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    // Reads at an explicit offset, so short reads are continued from where they stopped and the
    // descriptor's own position never matters.
    const ssize_t n = pread(descriptor, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Reason(path, errno);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // The buffer holds one byte more than the bound, so a file that grew after the size check is
  // reported as too large, not silently shortened.
  if (got > Pc::MaxJournalBytes) {
    tooLarge = true;
    return std::nullopt;
  }
  bytes.resize(got);
  return bytes;
}

bool JournalFile::CutTo(std::size_t bytes) {
  return ftruncate(descriptor, static_cast<off_t>(bytes)) == 0;
}

double JournalFile::ModifiedSeconds() const {
  struct stat file {};
  if (fstat(descriptor, &file) != 0) return 0;
  return static_cast<double>(file.st_mtim.tv_sec) + static_cast<double>(file.st_mtim.tv_nsec) / 1e9;
}

void JournalFile::Append(std::string_view record) {
  // After one failure nothing more is written, so no later record can follow a gap.
  if (!writeError.empty()) return;
  std::size_t written = 0;
  while (written < record.size()) {
    const ssize_t n = write(descriptor, record.data() + written, record.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so EIO stands in as the reason.
      writeError = Reason(path, n < 0 ? errno : EIO);
      return;
    }
    written += static_cast<std::size_t>(n);
  }
}

std::string SetAside(const std::string& path) {
  constexpr int MaxSetAside = 100;
  for (int n = 0; n < MaxSetAside; ++n) {
    // For a path "j" the names tried are "j.bad", "j.1.bad" and so on up to "j.99.bad".
    const std::string name = n == 0 ? path + ".bad" : path + "." + std::to_string(n) + ".bad";
    // A name another file has is never taken over: link fails where one is.
    if (link(path.c_str(), name.c_str()) == 0) {
      unlink(path.c_str());
      return name;
    }
    // Only a taken name is worth another try; any other error ends the search.
    if (errno != EEXIST) break;
  }
  return "";
}

}  // namespace Hosts
