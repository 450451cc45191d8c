/*
 * Turns asset names into files under the root's Animations folder, parses them and caches the
 * results by name. A lookup tries the cache first, then File for a path, then reads and parses the
 * text; only a successful parse is stored, so a missing or broken file is tried again on the next
 * call. Loading a controller passes FindClip along, so its clips land in the same cache. The Get
 * methods wrap the Find methods and turn a null into an exception.
 */
#include "engine/animation/AnimationAssets.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

namespace Engine::Animation {

namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(fmt::format("{}: cannot be read", path.string()));
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

AnimationAssets::AnimationAssets(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path AnimationAssets::File(std::string_view name) const {
  // Names stay inside the folder: no absolute paths, no way up.
  const std::filesystem::path relative(name);
  if (name.empty() || relative.is_absolute()) return {};
  for (const auto& part : relative)
    if (part == "..") return {};
  for (const char* ext : {".yaml", ".yml"}) {
    // The extension is appended as text because replace_extension would turn "runner.controller"
    // into "runner.yaml".
    std::filesystem::path p = root_ / folder / (std::string(name) + ext);
    if (std::filesystem::is_regular_file(p)) return p;
  }
  return {};
}

std::shared_ptr<AnimationClip> AnimationAssets::FindClip(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  const auto path = File(name);
  if (path.empty()) return nullptr;
  auto clip = std::make_shared<AnimationClip>(AnimationClip::FromYaml(ReadText(path), path.string()));
  clips_.emplace(std::string(name), clip);
  return clip;
}

AnimatorController* AnimationAssets::FindController(std::string_view name) {
  if (auto it = controllers_.find(name); it != controllers_.end()) return it->second.get();
  const auto path = File(name);
  if (path.empty()) return nullptr;
  auto controller = AnimatorController::FromYaml(ReadText(path), path.string(),
                                                 [this](const std::string& clip) { return FindClip(clip); });
  // Entries are never removed, so the raw pointer stays valid as long as this object lives.
  return controllers_.emplace(std::string(name), std::move(controller)).first->second.get();
}

std::shared_ptr<AnimationClip> AnimationAssets::GetClip(std::string_view name) {
  if (auto clip = FindClip(name)) return clip;
  throw std::runtime_error(fmt::format("{}: no animation clip named '{}'", (root_ / folder).string(), name));
}

AnimatorController& AnimationAssets::GetController(std::string_view name) {
  if (auto* controller = FindController(name)) return *controller;
  throw std::runtime_error(fmt::format("{}: no animator controller named '{}'", (root_ / folder).string(), name));
}

}  // namespace Engine::Animation
