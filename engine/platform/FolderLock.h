#pragma once
// An advisory lock on a folder (flock on a lock file inside it), held while the object lives, so
// that two runs of the game never share one data folder. The kernel drops the lock when the
// process ends, however it ends; the lock file itself stays and is harmless.
#include <filesystem>
#include <string>

namespace Engine::Platform {

class FolderLock {
 public:
  static constexpr const char* fileName = "kestro.lock";

  enum class Result { Locked, Busy, Failed };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock without waiting: Busy when another process holds it, Failed (with the reason
  // in `error`) when the lock file cannot be opened.
  Result Acquire(const std::filesystem::path& folder, std::string& error);
  bool held() const { return fd_ >= 0; }
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace Engine::Platform
