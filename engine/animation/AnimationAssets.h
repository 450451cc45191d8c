#pragma once
// Loads and keeps the animation assets under a resource root (the assets/ folder), each once:
// clips and animator controllers are YAML files under Animations/, named without extension
// ("Runner/run", "Runner/runner.controller"). A controller names its clips the same way.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

namespace Engine::Animation {

class AnimationAssets {
 public:
  static constexpr const char* folder = "Animations";

  explicit AnimationAssets(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  // Null when there is no such file; a broken file throws std::runtime_error naming file, line, key.
  std::shared_ptr<AnimationClip> FindClip(std::string_view name);
  AnimatorController* FindController(std::string_view name);
  // The same, but a missing file throws too.
  std::shared_ptr<AnimationClip> GetClip(std::string_view name);
  AnimatorController& GetController(std::string_view name);

 private:
  std::filesystem::path File(std::string_view name) const;

  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> clips_;
  std::map<std::string, std::shared_ptr<AnimatorController>, std::less<>> controllers_;
};

}  // namespace Engine::Animation
