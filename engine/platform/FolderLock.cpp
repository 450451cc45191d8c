/*
 * Holds an exclusive flock on a file inside the folder through one descriptor, fd_, where -1 means
 * no lock is held. Acquire stores the descriptor only once the lock is taken, moving hands it over
 * and leaves -1 behind, and Release, also run by the destructor, gives it up.
 */
#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fmt/format.h>

namespace Engine::Platform {

FolderLock::~FolderLock() { Release(); }

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    // The lock already held here must go first, or overwriting fd_ would leak its descriptor and
    // keep that folder locked.
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& folder, std::string& error) {
  // flock treats two opens of one file as rivals even inside one process, so taking the same
  // folder again would report Busy without this.
  Release();
  const std::filesystem::path file = folder / fileName;
  // O_CLOEXEC keeps a program started from this process from inheriting the descriptor and with it
  // the lock.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = fmt::format("cannot open the lock file {}: {}", file.string(), std::strerror(errno));
    return Result::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, because close may overwrite errno.
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) return Result::Busy;
    error = fmt::format("cannot lock {}: {}", file.string(), std::strerror(why));
    return Result::Failed;
  }
  fd_ = fd;
  return Result::Locked;
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace Engine::Platform
