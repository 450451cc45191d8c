/*
 * Follows Media from a request to open a page down to the command the desktop would start. The
 * recording desktop keeps each command as a list of arguments, so tests compare the complete
 * address and can tell when nothing was started. They cover the choice between review and store
 * page, the filter on addresses, the building of social links and the events raised afterwards.
 */
#include "framework/services/device/Media.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/services/Publisher.h"
#include "tests/framework/services/device/DeviceFixture.h"

namespace Kestro::Services {
namespace {

using ::testing::ElementsAre;
using Command = std::vector<std::string>;

class MediaTest : public Testing::DeviceTest {
 protected:
  // Initialised after the base constructor has set the settings root, from which the package name
  // is taken.
  const std::string store = DesktopBridge::StoreAddress(Internal::GetPackageName());
};

TEST_F(MediaTest, TheReviewPageOpensOnceAndTheStorePageAfterwards) {
  int& opened = Count(Events::ReviewOpened);
  Media::OpenReview();
  // Only the first call leads to the review page; this one and the next open the store page. The
  // event is raised for all three, whichever page was opened.
  Media::OpenReview();
  Media::OpenReview();
  ASSERT_EQ(desktop.spawned.size(), 3u);
  EXPECT_EQ(desktop.spawned[0], (Command{"xdg-open", DesktopBridge::ReviewAddress(Internal::GetPackageName())}));
  EXPECT_EQ(desktop.spawned[1], (Command{"xdg-open", store}));
  EXPECT_EQ(desktop.spawned[2], (Command{"xdg-open", store}));
  EXPECT_EQ(opened, 3);
}

TEST_F(MediaTest, TheStorePageIsTheApplicationsOwnFromTheSettings) {
  EXPECT_EQ(Internal::GetApplicationID(), Managers::SettingsManager::settings().meta.index);
  EXPECT_EQ(store, "https://play.google.com/store/apps/details?id=" + Internal::GetApplicationID());
  EXPECT_EQ(Internal::GetStoreLink(), store);
}

TEST_F(MediaTest, TheOpenerRefusesAddressesThatAreNotWebOrMail) {
  // Covers other schemes, a missing scheme, an argument that looks like an option, a web or mail
  // scheme with nothing after it, and addresses containing a space or a line break.
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.com/x", "example.com",
                              "-h", "https://", "https://example.com/a b", "https://example.com/\nx",
                              "mailto:"}) {
    Media::OpenLink(address);
  }
  EXPECT_TRUE(desktop.spawned.empty());
}

TEST_F(MediaTest, TheOpenerGetsTheAddressAsOneArgument) {
  // The characters that a shell would interpret must arrive unchanged, as one element of the
  // command.
  const std::string tricky = "https://example.com/a;rm%20-rf?q=$(reboot)&x='y'|z";
  Media::OpenLink(tricky);
  // The scheme is matched without regard to case, yet the address is passed on exactly as written.
  Media::OpenLink("HTTP://Example.com");
  Media::OpenLink("mailto:team@example.com?subject=Hi");
  EXPECT_THAT(desktop.spawned, ElementsAre(Command{"xdg-open", tricky}, Command{"xdg-open", "HTTP://Example.com"},
                                           Command{"xdg-open", "mailto:team@example.com?subject=Hi"}));
}

TEST_F(MediaTest, SocialPagesUseTheMakersAccountsAndEncodeThem) {
  Publisher::Values values;
  values.twitterId = "123";
  values.twitterName = "kestro games";
  values.facebookId = "456";
  values.instagramId = "kestro";
  values.youtubeId = "channel/UC42";
  // Supplies the accounts directly, so no publisher.yaml is needed. The Twitter page is built from
  // the name, not the id, and its space becomes %20, while the slash in "channel/UC42" is kept.
  Publisher::SetValues(values);
  int& twitter = Count(Events::TwitterOpened);
  int& youtube = Count(Events::YoutubeOpened);
  Media::OpenTwitter();
  Media::OpenFacebook();
  Media::OpenInstagram();
  Media::OpenYoutube();
  EXPECT_THAT(desktop.spawned,
              ElementsAre(Command{"xdg-open", "https://twitter.com/kestro%20games"},
                          Command{"xdg-open", "https://www.facebook.com/456"},
                          Command{"xdg-open", "https://www.instagram.com/kestro/"},
                          Command{"xdg-open", "https://www.youtube.com/channel/UC42"}));
  EXPECT_EQ(twitter, 1);
  EXPECT_EQ(youtube, 1);
}

TEST_F(MediaTest, IdentifiersCannotLeaveTheirPathSegment) {
  // Reserved characters are encoded: "/" becomes %2F, "?" %3F, "=" %3D and "#" %23. The dots stay,
  // but without a real slash they remain part of one segment.
  Media::OpenInstagram("a/../b?x=1#y");
  Media::OpenFacebook("1 2");
  EXPECT_THAT(desktop.spawned, ElementsAre(Command{"xdg-open", "https://www.instagram.com/a%2F..%2Fb%3Fx%3D1%23y/"},
                                           Command{"xdg-open", "https://www.facebook.com/1%202"}));
}

TEST_F(MediaTest, WithoutAPublisherAdapterThePublisherPagesOpenNothingButStillRaise) {
  int& twitter = Count(Events::TwitterOpened);
  std::vector<std::string> passed;
  // Takes the place of the desktop's opener to show what Media passes on. No partner slot is
  // filled, so both values arrive as empty strings. Facebook keeps the desktop's opener, which
  // starts nothing for an empty account.
  Media::slots().openTwitter = [&](const std::string& id, const std::string& name) {
    passed = {id, name};
  };
  Media::OpenPublisherTwitter();
  Media::OpenPublisherFacebook();
  EXPECT_THAT(passed, ElementsAre("", ""));
  EXPECT_TRUE(desktop.spawned.empty());
  EXPECT_EQ(twitter, 1);
}

TEST_F(MediaTest, EmptySlotsDoNothing) {
  // Clears the whole set of callbacks, including those the desktop bridge installed, so each call
  // below finds an empty slot and must return quietly.
  Media::slots() = {};
  Media::OpenStore();
  Media::OpenLink("https://example.com");
  Media::ChangeIcon("x");
  Media::OpenMail();
  EXPECT_TRUE(desktop.spawned.empty());
}

}  // namespace
}  // namespace Kestro::Services
