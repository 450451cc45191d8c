/*
 * Loads the build record when the class initialises and keeps it in a slot of the current runtime,
 * where GetInfo finds it. Reflect links the record's keys to the fields for the reader. A missing
 * record is tolerated until GetInfo is called, which then throws.
 */
#include "framework/services/Build.h"

#include "engine/io/DataReader.h"
#include "framework/core/BootTable.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Runtime.h"
#include "framework/services/ServiceResources.h"

namespace Kestro::Services {

KESTRO_TYPE(Build::Info, "Kestro.Services.Build.Info", void)
void Build::Info::Reflect(Engine::TypeBuilder<Info>& t) {
  t.field("id", &Info::id)
      .field("number", &Info::number)
      .field("version", &Info::version)
      .field("commit", &Info::commit)
      .field("branch", &Info::branch);
}

namespace {
struct BuildState {
  std::optional<Build::Info> info;
};
}  // namespace

std::optional<Build::Info>& Build::info() { return Runtime::Current().Slot<BuildState>().info; }

void Build::Initialize() {
  auto document = ServiceResources::LoadYaml(recordPath);
  if (!document) {
    info().reset();
    return;
  }
  // Filled apart from the stored record, so data that makes the reader throw leaves the earlier
  // record in place.
  Info read;
  Engine::IO::ReadDocument(*document, Info::StaticType(), &read);
  info() = std::move(read);
}

const Build::Info& Build::GetInfo() {
  const auto& current = info();
  if (!current) throw Exceptions::Exception(missingMessage);
  return *current;
}

}  // namespace Kestro::Services

KESTRO_CLASS_INITIALISER("Kestro.Services.Build", &Kestro::Services::Build::Initialize)
