#pragma once
// A fresh runtime with the shipped settings, the "events" object, a throw-away data folder and the
// desktop bridge over a recording desktop: nothing pops up and nothing is started.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Desktop.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/Times.h"
#include "framework/resources/settings/SettingsManager.h"
#include "framework/services/device/DesktopBridge.h"
#include "framework/services/device/Internal.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "tests/framework/resources/audio/AudioFixture.h"
#include "tests/framework/resources/pools/AssetFolder.h"

namespace Kestro::Testing {

class DeviceTest : public ::testing::Test {
 protected:
  DeviceTest() {
    // The pools see only the audio node templates.
    for (const char* name : {"audio.music", "audio.sound", "audio.sound.spatial"}) {
      const std::string path = std::string("Templates/Audio/") + name + ".yaml";
      assets.Write(path, ReadShipped(path));
    }
    Managers::ResourcesContext::SetRoot(assets.root());
    Managers::SettingsManager::SetResourceRoot(std::string(KESTRO_SOURCE_DIR) + "/tests/framework/fixtures/assets");
    Events::CreateSceneObject(runtime.world());
    Services::Internal::identity().persistentDataPath = data.root();
    Managers::Times::SetClock([this] { return now; });
    Services::DesktopBridge::Install(desktop);
  }

  // Counts raises of a payload-free event.
  template <class Accessor>
  int& Count(const Accessor& event) {
    int& counter = counters_[event.name];
    event() += Subscriber<>([&counter] { ++counter; });
    return counter;
  }

  Engine::Platform::RecordingDesktop desktop;
  Testing::AssetFolder data;
  Testing::AssetFolder assets;
  Runtime runtime;
  std::int64_t now = 1'000'000;

 private:
  std::map<std::string, int> counters_;
};

}  // namespace Kestro::Testing
