/*
 * Reads physics settings from YAML into a PhysicsSettings, strictly: a wrong type or an unknown
 * key ends in a std::runtime_error that starts with the file and line. LoadPhysicsSettingsFile
 * reads the file and passes its text to ParsePhysicsSettings, which wraps Parse to convert
 * leftover YAML exceptions. Layer names stay plain text here; PhysicsWorld::ApplySettings resolves
 * them later and uses the stored source and line for its own messages.
 */
#include "engine/physics/PhysicsSettings.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include "engine/io/DataLimits.h"

namespace Engine::Physics {

namespace {

[[noreturn]] void Fail(std::string_view file, const YAML::Node& node, std::string_view key, std::string_view what) {
  const int line = node.IsDefined() && node.Mark().line >= 0 ? node.Mark().line + 1 : 0;
  throw std::runtime_error(fmt::format("{}:{}: {}: {}", file, line, IO::QuoteText(key, 60, '\0'), what));
}

float Number(std::string_view file, const YAML::Node& node, std::string_view key) {
  float value = 0.0f;
  try {
    value = node.as<float>();
  } catch (const YAML::Exception&) {
    Fail(file, node, key, "expected a number");
  }
  // YAML can spell infinity and not-a-number as valid floats, so a successful conversion isn't
  // enough.
  if (!std::isfinite(value)) Fail(file, node, key, "expected a finite number");
  return value;
}

std::string Name(std::string_view file, const YAML::Node& node, std::string_view key) {
  if (!node.IsScalar()) Fail(file, node, key, "expected a layer name");
  return node.Scalar();
}

PhysicsSettings Parse(std::string_view yamlText, std::string_view fileName) {
  PhysicsSettings out;
  out.source = std::string(fileName);
  // Checked on the raw text, before the parser builds any nodes from it.
  IO::CheckYamlBounds(yamlText, out.source);
  YAML::Node root;
  try {
    root = YAML::Load(std::string(yamlText));
  } catch (const YAML::Exception& e) {
    throw std::runtime_error(fmt::format("{}:{}: {}", fileName, e.mark.line + 1, e.msg));
  }
  // An empty document is valid and keeps the defaults: gravity (0, -9.81, 0) and no ignored pairs.
  if (root.IsNull()) return out;
  if (!root.IsMap()) Fail(fileName, root, "(root)", "expected a map of settings");
  for (const auto& entry : root) {
    if (!entry.first.IsScalar()) Fail(fileName, entry.first, "(root)", "a key must be a plain name");
    const std::string key = entry.first.Scalar();
    const YAML::Node& value = entry.second;
    if (key == "gravity") {
      if (!value.IsSequence() || value.size() != 3) Fail(fileName, value, key, "expected [x, y, z]");
      out.gravity = {Number(fileName, value[0], key), Number(fileName, value[1], key), Number(fileName, value[2], key)};
    } else if (key == "ignoreCollisions") {
      // A key with nothing after it reads as null and counts as an empty list.
      if (value.IsNull()) continue;
      if (!value.IsSequence()) Fail(fileName, value, key, "expected a list of [layer, layer] pairs");
      for (const auto& pair : value) {
        if (!pair.IsSequence() || pair.size() != 2 || !pair[0].IsScalar() || !pair[1].IsScalar())
          Fail(fileName, pair, key, "expected a pair [layer, layer]");
        out.ignoreCollisions.push_back({Name(fileName, pair[0], key), Name(fileName, pair[1], key), pair.Mark().line + 1});
      }
    } else {
      // Refusing unknown keys makes a misspelt setting fail loudly instead of silently leaving its
      // default.
      Fail(fileName, entry.first, key, "unknown key");
    }
  }
  return out;
}

}  // namespace

PhysicsSettings ParsePhysicsSettings(std::string_view yamlText, std::string_view fileName) {
  try {
    return Parse(yamlText, fileName);
  } catch (const YAML::Exception& e) {  // a conversion refused anywhere still names the file
    throw std::runtime_error(fmt::format("{}:{}: {}", fileName, e.mark.line >= 0 ? e.mark.line + 1 : 0, e.msg));
  }
}

// The path doubles as the file name in later messages. A file that can't be opened throws instead
// of yielding defaults.
PhysicsSettings LoadPhysicsSettingsFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(fmt::format("{}: cannot open the physics settings", path));
  std::stringstream text;
  text << in.rdbuf();
  return ParsePhysicsSettings(text.str(), path);
}

}  // namespace Engine::Physics
