/*
 * Opens with O_NOFOLLOW, vets the descriptor, rotates an oversized file, then wraps the descriptor
 * in a stream the caller closes.
 */
#include "engine/core/AppendFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace Engine {

namespace {
int OpenNoFollow(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
}
}  // namespace

std::FILE* OpenAppendFile(const std::string& path, std::uintmax_t maxBytes) {
  int fd = OpenNoFollow(path);
  if (fd < 0) return nullptr;
  struct stat info {};
  // Asks the open descriptor, not the path, so the answer describes the very file that will be
  // written.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  // With maxBytes 100, a 100-byte file is kept and a 101-byte one moved.
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    ::close(fd);
    // rename moves the name: a link at "<path>.1" is replaced, never written through.
    if (std::rename(path.c_str(), (path + ".1").c_str()) != 0) return nullptr;
    fd = OpenNoFollow(path);
    if (fd < 0) return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "a");
  // On success the stream owns fd; on failure it is still ours to close.
  if (!file) ::close(fd);
  return file;
}

}  // namespace Engine
