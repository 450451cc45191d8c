#pragma once
// The key-value storage the framework writes small values to (time stamps, switches). The
// persistent implementation lives on the engine preferences; the in-memory one serves headless
// runs and tests until that is plugged into the runtime.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace Kestro {

class IKeyValueStore {
 public:
  virtual ~IKeyValueStore() = default;
  virtual std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const = 0;
  virtual void SetInt(const std::string& key, std::int32_t value) = 0;
  virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void Save() = 0;
};

// Values of the wrong kind read as the default, as the preferences do.
class MemoryKeyValueStore final : public IKeyValueStore {
 public:
  std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const override;
  void SetInt(const std::string& key, std::int32_t value) override { values_[key] = value; }
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
  void SetFloat(const std::string& key, float value) override { values_[key] = value; }
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
  void SetString(const std::string& key, const std::string& value) override { values_[key] = value; }
  bool HasKey(const std::string& key) const override { return values_.count(key) > 0; }
  void DeleteKey(const std::string& key) override { values_.erase(key); }
  void Save() override { ++saves_; }
  int saveCount() const { return saves_; }

 private:
  std::unordered_map<std::string, std::variant<std::int32_t, float, std::string>> values_;
  int saves_ = 0;
};

}  // namespace Kestro
