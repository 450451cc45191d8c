#pragma once
// The privacy-consent settings of the platform: shown and hidden on request; the answers come back
// as PrivacyAccepted / PrivacyRejected through the "events" object.
#include <functional>

namespace Kestro::Services {

class Permissions {
 public:
  struct Slots {
    std::function<void()> showPrivacySettings;
    std::function<void()> hidePrivacySettings;
    std::function<bool()> isPrivacySettingsAvailable;
    std::function<bool()> isPrivacySettingsAccepted;
  };
  static Slots& slots();

  static void ShowPrivacySettings();
  static void HidePrivacySettings();
  // False while the slot is empty.
  static bool IsPrivacySettingsAvailable();
  static bool IsPrivacySettingsAccepted();
};

}  // namespace Kestro::Services
