/*
 * Forwards requests to open pages and applications to the platform slots held by the current
 * Runtime. The overloads without arguments fetch the identifiers from Internal or Publisher and
 * pass them to the overloads that take them, so the slot call and the event sit in one place per
 * network. The review request also keeps a mark in the preferences that decides between the review
 * page and the store.
 */
#include "framework/services/device/Media.h"

#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/services/Publisher.h"
#include "framework/services/device/Internal.h"
#include "framework/services/device/detail/SwitchPreferences.h"

namespace Kestro::Services {

namespace {
// An empty std::function throws when called, so an unset slot is skipped here.
void Call(const Media::TwoTexts& slot, const std::string& a, const std::string& b) {
  if (slot) slot(a, b);
}
void Call(const Media::OneText& slot, const std::string& a) {
  if (slot) slot(a);
}
}  // namespace

Media::Slots& Media::slots() { return Runtime::Current().Slot<Slots>(); }

void Media::OpenReview() {
  // An unset mark reads as 0. The first request therefore stores 1 and asks for a review; the
  // second reads 1 and opens the store.
  if (detail::ReadPreference(reviewKey, 0) == 1) {
    OpenStore();
  } else {
    // Stored before the slot is called and whether or not one is set, so the mark records the
    // request, not that a page appeared.
    detail::WritePreference(reviewKey, 1);
    Call(slots().openReview, Internal::GetApplicationID(), Internal::GetPackageName());
  }
  Events::ReviewOpened().Call();
}

void Media::OpenStore() { OpenStore(Internal::GetApplicationID(), Internal::GetPackageName()); }
void Media::OpenStore(const std::string& id, const std::string& packageName) { Call(slots().openStore, id, packageName); }
void Media::OpenApplication(const std::string& id, const std::string& bundle) {
  Call(slots().openApplication, id, bundle);
}

void Media::OpenTwitter(const std::string& id, const std::string& name) {
  Call(slots().openTwitter, id, name);
  // Raised after the slot returns, even when the slot is empty; listeners learn that the page was
  // requested. The other social pages work the same way.
  Events::TwitterOpened().Call();
}
void Media::OpenFacebook(const std::string& id) {
  Call(slots().openFacebook, id);
  Events::FacebookOpened().Call();
}
void Media::OpenInstagram(const std::string& id) {
  Call(slots().openInstagram, id);
  Events::InstagramOpened().Call();
}
void Media::OpenYoutube(const std::string& id) {
  Call(slots().openYoutube, id);
  Events::YoutubeOpened().Call();
}

void Media::OpenTwitter() { OpenTwitter(Publisher::GetTwitterId(), Publisher::GetTwitterName()); }
void Media::OpenFacebook() { OpenFacebook(Publisher::GetFacebookId()); }
void Media::OpenInstagram() { OpenInstagram(Publisher::GetInstagramId()); }
void Media::OpenYoutube() { OpenYoutube(Publisher::GetYoutubeId()); }

void Media::OpenPublisherTwitter() {
  // A missing partner account becomes empty text, and the request still reaches the slot and
  // raises its event.
  OpenTwitter(Publisher::GetPublisherTwitterId().value_or(""), Publisher::GetPublisherTwitterName().value_or(""));
}
void Media::OpenPublisherFacebook() { OpenFacebook(Publisher::GetPublisherFacebookId().value_or("")); }
void Media::OpenPublisherInstagram() { OpenInstagram(Publisher::GetPublisherInstagramId().value_or("")); }
void Media::OpenPublisherYoutube() { OpenYoutube(Publisher::GetPublisherYoutubeId().value_or("")); }

void Media::OpenLink(const std::string& link) { Call(slots().openLink, link); }
void Media::ChangeIcon(const std::string& id) { Call(slots().changeIcon, id); }
void Media::OpenMail() {
  if (const auto& openMail = slots().openMail) openMail();
}

}  // namespace Kestro::Services
