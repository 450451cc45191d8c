#pragma once
// Store pages, the review page, social pages and links. The review page is offered once
// ("media.review" in the preferences); later requests open the store page instead.
#include <functional>
#include <string>

namespace Kestro::Services {

class Media {
 public:
  static constexpr const char* reviewKey = "media.review";

  using TwoTexts = std::function<void(const std::string&, const std::string&)>;
  using OneText = std::function<void(const std::string&)>;
  struct Slots {
    TwoTexts openReview, openStore, openApplication, openTwitter;
    OneText openFacebook, openInstagram, openYoutube, openLink, changeIcon;
    std::function<void()> openMail;
  };
  static Slots& slots();

  // Raises ReviewOpened whichever page it opened.
  static void OpenReview();
  static void OpenStore();
  static void OpenStore(const std::string& id, const std::string& packageName);
  static void OpenApplication(const std::string& id, const std::string& bundle);

  static void OpenTwitter(const std::string& id, const std::string& name);  // then TwitterOpened
  static void OpenFacebook(const std::string& id);                          // then FacebookOpened
  static void OpenInstagram(const std::string& id);                         // then InstagramOpened
  static void OpenYoutube(const std::string& id);                           // then YoutubeOpened

  // The maker's accounts.
  static void OpenTwitter();
  static void OpenFacebook();
  static void OpenInstagram();
  static void OpenYoutube();
  // The publishing partner's accounts (empty identifiers while no partner supplies them).
  static void OpenPublisherTwitter();
  static void OpenPublisherFacebook();
  static void OpenPublisherInstagram();
  static void OpenPublisherYoutube();

  static void OpenLink(const std::string& link);
  static void ChangeIcon(const std::string& id);
  static void OpenMail();
};

}  // namespace Kestro::Services
