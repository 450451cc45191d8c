#pragma once
// The asset folder. Resource paths are written without extension ("Settings/settings",
// "Templates/Cameras/camera.main"); the one file with that stem is the resource, and two files
// with the same stem are an error naming both. Listings are sorted by path: that order is "the
// order the resource system returns them". Owned by whoever loads assets, as a plain object or as
// a World subsystem (world.AddSubsystem<Resources>(root)); nothing global.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/io/DataNode.h"

namespace Engine::IO {

struct ResourceEntry {
  std::string path;             // resource path, without extension
  std::filesystem::path file;   // the file on disk
};

class Resources : public Subsystem {
 public:
  Resources();  // DefaultRoot()
  explicit Resources(std::filesystem::path root);

  // $KESTRO_ASSETS when set, else the nearest `assets` folder at or above the working directory.
  static std::filesystem::path DefaultRoot();

  const std::filesystem::path& root() const { return root_; }
  void SetRoot(std::filesystem::path root) { root_ = std::move(root); }

  // Throws DataError when there is no such resource or two files share its stem. Paths that
  // leave the root ("..", absolute) are refused.
  std::filesystem::path Find(std::string_view path) const;
  std::optional<std::filesystem::path> TryFind(std::string_view path) const;  // nullopt when missing
  bool Exists(std::string_view path) const { return TryFind(path).has_value(); }

  // Files in the folder ("" for the root), sorted by resource path; with `recursive` also those
  // of every folder below. A missing folder lists nothing.
  std::vector<ResourceEntry> List(std::string_view folder, bool recursive = false) const;

  std::string LoadText(std::string_view path) const;
  DataDocument LoadYaml(std::string_view path) const;
  DataDocument LoadJson(std::string_view path) const;
  // YAML or JSON by the file's extension (.yaml, .yml, .json).
  DataDocument LoadData(std::string_view path) const;
  DataDocument LoadDataFile(const std::filesystem::path& file) const;

  // The file as messages name it: the root folder's name and the path below it ("assets/Settings/foo.yaml").
  std::string DisplayName(const std::filesystem::path& file) const;

 private:
  std::filesystem::path root_;
};

}  // namespace Engine::IO
