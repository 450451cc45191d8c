#pragma once
// The build record the build writes ("Settings/build": id, number, version, commit, branch). It is
// read once when the class initialises; a build without it runs until something asks GetInfo().
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Reflection.h"

namespace Kestro::Services {

class Build {
 public:
  static constexpr const char* recordPath = "Settings/build";
  static constexpr const char* missingMessage =
      "Build info is only available when you build with Kestro Continues Integration.";

  struct Info {
    KESTRO_RECORD(Info)
    std::int32_t id = 0;
    std::int32_t number = 0;
    std::string version;
    std::string commit;
    std::string branch;
    friend bool operator==(const Info&, const Info&) = default;
  };

  // Reads the record (generated assets first, then the asset folder). Bad data throws DataError.
  static void Initialize();
  // The record; Kestro::Exceptions::Exception with missingMessage when there is none.
  static const Info& GetInfo();
  // Read and written directly.
  static std::optional<Info>& info();
};

}  // namespace Kestro::Services
