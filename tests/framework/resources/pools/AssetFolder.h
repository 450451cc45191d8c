#pragma once
// A throw-away asset folder for one test: files written under a fresh temporary root, removed
// with the object. The run is pointed at it through ResourcesContext::SetRoot.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace Kestro::Testing {

class AssetFolder {
 public:
  AssetFolder() {
    // Unique per process and per live folder (tests run in parallel processes under CTest).
    root_ = std::filesystem::temp_directory_path() /
            ("kestro-assets-" + std::to_string(::getpid()) + "-" +
             std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(root_);
  }
  ~AssetFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  AssetFolder(const AssetFolder&) = delete;
  AssetFolder& operator=(const AssetFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }
  void Write(std::string_view relative, std::string_view text) const {
    const auto file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace Kestro::Testing
