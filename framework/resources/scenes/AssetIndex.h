#pragma once
// The shared shape of the material, mesh and sprite indexes: every asset of one folder, in load
// order, and by asset name (the file name without folder and extension). Built once per run; an
// index that failed to build keeps its error and raises it again on every use.
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Kestro::Managers {

template <class T>
struct AssetIndex {
  std::vector<T> assets;
  std::unordered_map<std::string, std::size_t> byName;
  std::string error;  // why building it failed; empty when it did not

  void ThrowIfFailed() const {
    if (!error.empty()) throw std::invalid_argument(error);
  }
  // Refuses a second asset of the same name with `duplicateMessage`.
  void Add(const std::string& name, T asset, const std::string& duplicateMessage) {
    if (byName.count(name)) {
      error = duplicateMessage;
      throw std::invalid_argument(error);
    }
    byName.emplace(name, assets.size());
    assets.push_back(std::move(asset));
  }
  const T* Find(std::string_view name) const {
    auto it = byName.find(std::string(name));
    return it == byName.end() ? nullptr : &assets[it->second];
  }
};

// "Sub/Coin" → "Coin": assets are named by their file, wherever they lie below the folder.
inline std::string AssetName(std::string_view listed) {
  const auto slash = listed.rfind('/');
  return std::string(slash == std::string_view::npos ? listed : listed.substr(slash + 1));
}

}  // namespace Kestro::Managers
