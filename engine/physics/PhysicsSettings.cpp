#include "engine/physics/PhysicsSettings.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

namespace Engine::Physics {

namespace {

[[noreturn]] void Fail(std::string_view file, const YAML::Node& node, std::string_view key, std::string_view what) {
  throw std::runtime_error(fmt::format("{}:{}: {}: {}", file, node.Mark().line + 1, key, what));
}

float Number(std::string_view file, const YAML::Node& node, std::string_view key) {
  try {
    return node.as<float>();
  } catch (const YAML::Exception&) {
    Fail(file, node, key, "expected a number");
  }
}

}  // namespace

PhysicsSettings ParsePhysicsSettings(std::string_view yamlText, std::string_view fileName) {
  PhysicsSettings out;
  out.source = std::string(fileName);
  YAML::Node root;
  try {
    root = YAML::Load(std::string(yamlText));
  } catch (const YAML::ParserException& e) {
    throw std::runtime_error(fmt::format("{}:{}: {}", fileName, e.mark.line + 1, e.msg));
  }
  if (root.IsNull()) return out;
  if (!root.IsMap()) Fail(fileName, root, "(root)", "expected a map of settings");
  for (const auto& entry : root) {
    const std::string key = entry.first.as<std::string>();
    const YAML::Node& value = entry.second;
    if (key == "gravity") {
      if (!value.IsSequence() || value.size() != 3) Fail(fileName, value, key, "expected [x, y, z]");
      out.gravity = {Number(fileName, value[0], key), Number(fileName, value[1], key), Number(fileName, value[2], key)};
    } else if (key == "ignoreCollisions") {
      if (value.IsNull()) continue;
      if (!value.IsSequence()) Fail(fileName, value, key, "expected a list of [layer, layer] pairs");
      for (const auto& pair : value) {
        if (!pair.IsSequence() || pair.size() != 2 || !pair[0].IsScalar() || !pair[1].IsScalar())
          Fail(fileName, pair, key, "expected a pair [layer, layer]");
        out.ignoreCollisions.push_back({pair[0].as<std::string>(), pair[1].as<std::string>(), pair.Mark().line + 1});
      }
    } else {
      Fail(fileName, entry.first, key, "unknown key");
    }
  }
  return out;
}

PhysicsSettings LoadPhysicsSettingsFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(fmt::format("{}: cannot open the physics settings", path));
  std::stringstream text;
  text << in.rdbuf();
  return ParsePhysicsSettings(text.str(), path);
}

}  // namespace Engine::Physics
