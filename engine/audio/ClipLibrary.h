#pragma once
// The clips of a run, by resource path ("Audio/coin"): the one file with that stem under the asset
// root (.wav, .ogg, or a .yaml recipe), loaded once and kept for the whole run.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace Engine::Audio {

class ClipLibrary {
 public:
  explicit ClipLibrary(std::string assetRoot);

  // Loads on first use. Throws std::runtime_error when no file (or more than one) has that stem,
  // or when the file is bad.
  AudioClip& Get(std::string_view resourcePath);
  // Clips made in code, under a path of their own; throws std::invalid_argument if it is taken.
  AudioClip& Add(std::string resourcePath, AudioClip clip);
  AudioClip* Find(std::string_view resourcePath) const;  // loaded or added only
  std::size_t size() const { return clips_.size(); }

  // The file behind a resource path. Paths stay inside the asset root.
  std::string Resolve(std::string_view resourcePath, std::initializer_list<std::string_view> extensions) const;
  const std::string& assetRoot() const { return root_; }

 private:
  std::string root_;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace Engine::Audio
