#pragma once
// The maker's social-account identifiers and advertising-service keys (from the settings file
// "Settings/publisher", so no key lives in the code), and the slots a publishing partner's
// adapter may fill with its own.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Reflection.h"

namespace Kestro::Services {

class Publisher {
 public:
  static constexpr const char* valuesPath = "Settings/publisher";

  struct Values {
    KESTRO_RECORD(Values)
    std::string twitterId;    // numeric account id, as text
    std::string twitterName;
    std::string facebookId;   // numeric page id, as text
    std::string instagramId;  // account name
    std::string youtubeId;    // "channel/" and the channel id
    std::string tenjinId;     // 32 upper-case letters and digits
    std::string applovinId;   // 86 letters, digits and underscores
  };

  using TextSlot = std::function<std::string()>;
  struct Slots {
    TextSlot getPublisherTwitterId, getPublisherTwitterName, getPublisherFacebookId,
        getPublisherInstagramId, getPublisherYoutubeId, getPublisherTenjinId, getPublisherHeyzapId,
        getPublisherApplovinId;
    std::function<void()> enableAggressivePromotion;
  };

  // The maker's values, read and checked on first use; bad or missing data throws DataError.
  static const Values& GetValues();
  static void SetValues(Values values);

  static std::string GetTwitterId() { return GetValues().twitterId; }
  static std::string GetTwitterName() { return GetValues().twitterName; }
  static std::string GetFacebookId() { return GetValues().facebookId; }
  static std::string GetInstagramId() { return GetValues().instagramId; }
  static std::string GetYoutubeId() { return GetValues().youtubeId; }
  static std::string GetTenjinId() { return GetValues().tenjinId; }
  static std::string GetApplovinId() { return GetValues().applovinId; }
  [[noreturn]] static std::string GetHeyzapId();

  static Slots& slots();
  // The partner's answer, or none while its slot is empty.
  static std::optional<std::string> GetPublisherTwitterId();
  static std::optional<std::string> GetPublisherTwitterName();
  static std::optional<std::string> GetPublisherFacebookId();
  static std::optional<std::string> GetPublisherInstagramId();
  static std::optional<std::string> GetPublisherYoutubeId();
  static std::optional<std::string> GetPublisherTenjinId();
  static std::optional<std::string> GetPublisherHeyzapId();
  static std::optional<std::string> GetPublisherApplovinId();

  // Calls the partner's slot if set, then raises PublisherAggressivePromotionEnabled.
  static void EnableAggressivePromotion();
};

}  // namespace Kestro::Services
