/*
 * Maps resource names, which are paths below a root folder without a file extension, to files on
 * disk and loads them as text or parsed data. Names pass CheckPath first, then TryFind searches
 * the folder for a file with that stem; the loaders by name build on Find. Nothing is cached, so
 * each call looks at the disk again.
 */
#include "engine/io/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "engine/io/DataError.h"
#include "engine/io/DataLimits.h"

namespace Engine::IO {

namespace fs = std::filesystem;

namespace {

// Resource paths come from data; they must stay inside the root.
void CheckPath(std::string_view path, const std::string& where) {
  // Always throws, so the checks below need no return after it.
  const auto refuse = [&](std::string_view why) {
    throw DataError(where, 0, std::string(path), fmt::format("invalid resource path: {}", why));
  };
  if (path.empty()) return;
  if (path.front() == '/' || path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos)
    refuse("must be relative, with '/' between folders");
  std::size_t start = 0;
  while (start <= path.size()) {
    // Without another '/', find gives npos and min turns it into the path's length, which makes
    // this the last part. "UI//a" yields an empty part at 3 and is refused; "UI/" yields one only
    // at the very end and is accepted, so folders may carry a trailing slash.
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() && end != path.size()) refuse("empty folder name");
    if (part == "." || part == "..") refuse("'.' and '..' are not allowed");
    start = end + 1;
  }
}

std::string StemPath(const fs::path& relative) {
  fs::path p = relative;
  // Removes only the last extension: "UI/icon.small.png" becomes "UI/icon.small", which is also
  // the stem TryFind compares.
  p.replace_extension();
  return p.generic_string();
}

bool Hidden(const fs::path& file) {
  const std::string name = file.filename().string();
  return !name.empty() && name.front() == '.';
}

}  // namespace

Resources::Resources() : root_(DefaultRoot()) {}
Resources::Resources(fs::path root) : root_(std::move(root)) {}

fs::path Resources::DefaultRoot() {
  // A value set in the environment is used as it is, without checking that the folder exists.
  if (const char* env = std::getenv("KESTRO_ASSETS"); env && *env) return fs::path(env);
  std::error_code ec;
  for (fs::path dir = fs::current_path(ec); !ec && !dir.empty(); dir = dir.parent_path()) {
    std::error_code missing;  // a folder without assets is not an error, just keep climbing
    if (fs::is_directory(dir / "assets", missing)) return dir / "assets";
    // The file system root is its own parent, so without this stop the climb would never end.
    if (dir == dir.parent_path()) break;
  }
  return fs::path("assets");
}

std::string Resources::DisplayName(const fs::path& file) const {
  std::error_code ec;
  const fs::path rel = fs::relative(file, root_, ec);
  // A root written with a trailing slash has an empty filename, so the name comes from its parent:
  // "/game/assets/" still gives "assets".
  const std::string rootName = root_.filename().empty() ? root_.parent_path().filename().string() : root_.filename().string();
  if (ec || rel.empty() || *rel.begin() == "..") return file.generic_string();
  return (fs::path(rootName) / rel).generic_string();
}

std::optional<fs::path> Resources::TryFind(std::string_view path) const {
  CheckPath(path, root_.filename().string());
  const fs::path wanted(path);
  const fs::path dir = root_ / wanted.parent_path();
  // The name must come without its extension: "layers" finds layers.yaml, but "layers.yaml" does
  // not.
  const std::string stem = wanted.filename().string();
  std::error_code ec;
  if (stem.empty() || !fs::is_directory(dir, ec)) return std::nullopt;
  std::vector<fs::path> matches;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file() || Hidden(entry.path())) continue;
    if (entry.path().stem().string() == stem) matches.push_back(entry.path());
  }
  if (matches.empty()) return std::nullopt;
  // Files that differ only in extension share one name, and picking either would depend on
  // directory order. Sorting makes the message the same on every run.
  if (matches.size() > 1) {
    std::sort(matches.begin(), matches.end());
    throw DataError(DisplayName(matches[0]), 0, std::string(path),
                    fmt::format("two files for one resource: {} and {}", DisplayName(matches[0]), DisplayName(matches[1])));
  }
  return matches[0];
}

fs::path Resources::Find(std::string_view path) const {
  if (auto found = TryFind(path)) return *found;
  throw DataError(root_.filename().string(), 0, std::string(path),
                  fmt::format("no resource {} under {}", QuoteText(path), root_.generic_string()));
}

// A missing folder gives an empty list, and an empty name lists the root. Files sharing a stem are
// both listed, although TryFind refuses them.
std::vector<ResourceEntry> Resources::List(std::string_view folder, bool recursive) const {
  CheckPath(folder, root_.filename().string());
  const fs::path dir = root_ / fs::path(folder);
  std::vector<ResourceEntry> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  const auto add = [&](const fs::directory_entry& entry) {
    if (!entry.is_regular_file() || Hidden(entry.path())) return;
    out.push_back({StemPath(fs::relative(entry.path(), root_)), entry.path()});
  };
  if (recursive) {
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) add(entry);
  } else {
    for (const auto& entry : fs::directory_iterator(dir, ec)) add(entry);
  }
  std::sort(out.begin(), out.end(), [](const ResourceEntry& a, const ResourceEntry& b) {
    return a.path != b.path ? a.path < b.path : a.file < b.file;
  });
  return out;
}

std::string Resources::LoadText(std::string_view path) const {
  const fs::path file = Find(path);
  // Binary mode keeps the bytes as they are, without line-ending translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(DisplayName(file), 0, "", "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The caller picks the parser here and the extension is not looked at; LoadData goes by the
// extension instead.
DataDocument Resources::LoadYaml(std::string_view path) const { return ParseYaml(LoadText(path), DisplayName(Find(path))); }
DataDocument Resources::LoadJson(std::string_view path) const { return ParseJson(LoadText(path), DisplayName(Find(path))); }
DataDocument Resources::LoadData(std::string_view path) const { return LoadDataFile(Find(path)); }

// Takes a file path, such as the `file` of an entry from List, not a resource name. The extension
// test is case-sensitive, so ".YAML" is refused.
DataDocument Resources::LoadDataFile(const fs::path& file) const {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(DisplayName(file), 0, "", "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  const std::string ext = file.extension().string();
  if (ext == ".json") return ParseJson(text.str(), DisplayName(file));
  if (ext == ".yaml" || ext == ".yml") return ParseYaml(text.str(), DisplayName(file));
  throw DataError(DisplayName(file), 0, "", "not a YAML or JSON file");
}

}  // namespace Engine::IO
