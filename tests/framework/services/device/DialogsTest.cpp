/*
 * Checks alerts, prompts, reachability and permissions on top of the recording desktop, which
 * notes each message box and answers it with a preset button. A prompt's answer arrives through
 * the "events" object and can then be read from both the returned pending value and Prompt itself.
 * Other checks empty a slot to see the fallback answer.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/services/device/Alert.h"
#include "framework/services/device/Internet.h"
#include "framework/services/device/Permissions.h"
#include "framework/services/device/Prompt.h"
#include "tests/framework/services/device/DeviceFixture.h"

namespace Kestro::Services {
namespace {

using ::testing::ElementsAre;

class DialogsTest : public Testing::DeviceTest {
 protected:
  // Runs after the base constructor, which has already created the "events" object and installed
  // the desktop bridge.
  DialogsTest() { Prompt::Initialize(); }
};

TEST_F(DialogsTest, AnAlertIsAMessageBox) {
  Alert::Show("Oops", "No coins");
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].title, "Oops");
  EXPECT_EQ(desktop.messages[0].message, "No coins");
}

TEST_F(DialogsTest, APromptAcceptedAnswersItsPlaceholderThroughTheEventsObject) {
  // The choice is the index of the pressed button: 0 is OK and 1 is Cancel. The desktop answers
  // within Show, so the pending value is complete without running a frame.
  desktop.choice = 0;
  const auto pending = Prompt::Show("Name", "Your name?", "Runner");
  ASSERT_TRUE(pending.has_value());
  ASSERT_TRUE(pending->IsSucceeded());
  EXPECT_EQ(pending->Value(), "Runner");
  EXPECT_TRUE(Prompt::IsResponded());
  EXPECT_EQ(Prompt::GetResponse(), "Runner");
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_THAT(desktop.messages[0].buttons, ElementsAre("OK", "Cancel"));
}

TEST_F(DialogsTest, APromptCancelledAnswersNothingAndASecondShowForgetsTheFirstAnswer) {
  // Leaves an earlier answer behind, which the next Show must not return.
  Prompt::OnResponse("old");
  desktop.choice = 1;
  const auto pending = Prompt::Show("Name", "Your name?", "Runner");
  // Cancelling still completes the prompt, with an empty text instead of the placeholder.
  EXPECT_EQ(pending->Value(), "");
  EXPECT_EQ(Prompt::GetResponse(), "");
  Prompt::slots().show = nullptr;
  // Without a slot there is nothing to wait for, so no pending value is returned. The previous
  // response is forgotten all the same.
  EXPECT_FALSE(Prompt::Show("a", "b", "c").has_value());
  EXPECT_FALSE(Prompt::IsResponded());
}

TEST_F(DialogsTest, ReachabilityComesFromTheDesktopAndEmptySlotsAnswerFalse) {
  desktop.reachability = Engine::Platform::NetworkReachability::ReachableViaCarrierDataNetwork;
  EXPECT_EQ(Internet::GetReachability(), Engine::Platform::NetworkReachability::ReachableViaCarrierDataNetwork);
  Internet::slots().getType = nullptr;
  EXPECT_EQ(Internet::GetReachability(), Engine::Platform::NetworkReachability::NotReachable);
  EXPECT_FALSE(Permissions::IsPrivacySettingsAvailable());
  EXPECT_FALSE(Permissions::IsPrivacySettingsAccepted());
  Permissions::ShowPrivacySettings();  // nothing to call
}

}  // namespace
}  // namespace Kestro::Services
