/*
 * Pins down how Develop behaves when switched on: the change is stored and its event is raised,
 * but the reported state remains Disabled. One test walks through enabling, a change to the same
 * state, a toggle and disabling, and collects the events in order.
 */
#include "framework/services/Develop.h"

#include <gtest/gtest.h>

#include "engine/io/Preferences.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/StorageManager.h"

namespace {

using Kestro::Services::Develop;
using Kestro::Managers::StorageManager;

TEST(Develop, EnablingStoresAndAnnouncesYetItStaysOff) {
  Kestro::Runtime runtime;
  std::vector<std::string> events;
  Kestro::Events::DevelopEnabled().Subscribe([&] { events.push_back("enabled"); });
  Kestro::Events::DevelopDisabled().Subscribe([&] { events.push_back("disabled"); });

  Develop::Enable();
  // Enabled is stored as 0 and disabled as 1, so the -1 default can only mean that nothing was
  // written.
  EXPECT_EQ(StorageManager::GetInt("states.develop", -1), 0);
  EXPECT_FALSE(StorageManager::Preferences().hasUnsavedChanges());
  EXPECT_FALSE(Develop::IsEnabled());
  EXPECT_EQ(Develop::GetState(), Develop::State::Disabled);

  EXPECT_EQ(Develop::ChangeState(Develop::State::Disabled), Develop::State::Disabled);  // nothing
  // GetState still reads Disabled here, so the toggle takes the enabling path and raises the
  // second "enabled".
  EXPECT_EQ(Develop::ToggleState(), Develop::State::Disabled);                          // enables
  Develop::Disable();
  EXPECT_EQ(StorageManager::GetInt("states.develop", -1), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"enabled", "enabled", "disabled"}));
}

}  // namespace
