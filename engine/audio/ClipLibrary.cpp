/*
 * Maps resource paths to clips that stay at a fixed address for the library's lifetime. Get looks
 * in the map first and otherwise goes through Resolve, which finds the one matching file, and
 * LoadClipFile. Add puts ready-made clips into the same map, so later Get and Find calls see them
 * too. The path text itself is the key: two spellings of one file would be loaded as two clips.
 */
#include "engine/audio/ClipLibrary.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/ClipFiles.h"

namespace Engine::Audio {

namespace fs = std::filesystem;

ClipLibrary::ClipLibrary(std::string assetRoot) : root_(std::move(assetRoot)) {}

std::string ClipLibrary::Resolve(std::string_view resourcePath, std::initializer_list<std::string_view> extensions) const {
  const fs::path relative{std::string(resourcePath)};
  // The test goes by path component, so "Audio/../x" is refused while a name like "a..b" is
  // allowed.
  const bool escapes = relative.is_absolute() ||
                       std::any_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; });
  if (relative.empty() || escapes)
    throw std::runtime_error(fmt::format("audio resource '{}': not a path inside the asset folder", resourcePath));
  const fs::path folder = fs::path(root_) / relative.parent_path();
  const std::string stem = relative.filename().string();
  std::vector<fs::path> found;
  // With an error code, a folder that cannot be opened gives an empty loop and ends in the "no
  // file" error below instead of a filesystem exception.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    // The resource path carries no extension: "Audio/coin.wav" would look for a file whose stem is
    // "coin.wav". Extensions are compared exactly, including case.
    if (!entry.is_regular_file() || entry.path().stem() != stem) continue;
    const std::string ext = entry.path().extension().string();
    if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) found.push_back(entry.path());
  }
  if (found.empty())
    throw std::runtime_error(fmt::format("audio resource '{}': no file in {}", resourcePath, folder.string()));
  if (found.size() > 1) {
    // Directory order is unspecified; sorting makes the message name the same files each time.
    std::sort(found.begin(), found.end());
    throw std::runtime_error(fmt::format("audio resource '{}': more than one file ({} and {})", resourcePath,
                                         found[0].string(), found[1].string()));
  }
  return found.front().string();
}

AudioClip& ClipLibrary::Get(std::string_view resourcePath) {
  if (auto it = clips_.find(resourcePath); it != clips_.end()) return *it->second;
  const std::string file = Resolve(resourcePath, {".wav", ".ogg", ".yaml", ".yml"});
  // The map is touched only after loading succeeds, so a file that failed is tried again on the
  // next call.
  auto clip = std::make_unique<AudioClip>(LoadClipFile(file));
  AudioClip& ref = *clip;
  clips_.emplace(std::string(resourcePath), std::move(clip));
  return ref;
}

AudioClip& ClipLibrary::Add(std::string resourcePath, AudioClip clip) {
  // Replacing would leave sources pointing at a freed clip.
  if (clips_.count(resourcePath)) throw std::invalid_argument(fmt::format("audio resource '{}' already exists", resourcePath));
  auto owned = std::make_unique<AudioClip>(std::move(clip));
  AudioClip& ref = *owned;
  clips_.emplace(std::move(resourcePath), std::move(owned));
  return ref;
}

AudioClip* ClipLibrary::Find(std::string_view resourcePath) const {
  auto it = clips_.find(resourcePath);
  return it == clips_.end() ? nullptr : it->second.get();
}

}  // namespace Engine::Audio
