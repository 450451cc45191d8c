/*
 * Checks that Publisher answers the maker's own identifiers from publisher.yaml and the partner's
 * from replaceable slots. The settings tests go through the file, either the shipped one or one
 * written to the fixture's temporary folder, and cover good values, a malformed key and a missing
 * file. The slot tests fill single callbacks and check that the others stay empty.
 */
#include "framework/services/Publisher.h"

#include <gtest/gtest.h>

#include "engine/io/DataError.h"
#include "framework/core/Events.h"
#include "framework/services/NotImplemented.h"
#include "tests/framework/services/ServicesFixture.h"

namespace {

using Kestro::Services::Publisher;
using PublisherTest = ServicesTesting::ServicesTest;

// The lengths match those the first test demands of the shipped keys: 32 characters here and 86
// for the next one. Tests that read a key successfully need values of this shape.
const std::string kTenjin(32, 'A');
const std::string kApplovin(86, 'b');

TEST_F(PublisherTest, ShippedValuesHaveTheShapesTheServicesExpect) {
  Kestro::Services::ServiceResources::SetRoots({std::filesystem::path(KESTRO_SOURCE_DIR) / "assets", {}});
  EXPECT_EQ(Publisher::GetTenjinId().size(), 32u);
  EXPECT_EQ(Publisher::GetApplovinId().size(), 86u);
  EXPECT_EQ(Publisher::GetYoutubeId().rfind("channel/", 0), 0u);
  EXPECT_FALSE(Publisher::GetTwitterName().empty());
}

TEST_F(PublisherTest, ValuesComeFromTheSettingsFile) {
  assets.Write("assets/Settings/publisher.yaml", "twitterId: \"123\"\ntwitterName: maker\nfacebookId: \"456\"\n"
                                                 "instagramId: maker.gram\nyoutubeId: channel/UCx\ntenjinId: " +
                                                     kTenjin + "\napplovinId: " + kApplovin + "\n");
  EXPECT_EQ(Publisher::GetTwitterId(), "123");
  EXPECT_EQ(Publisher::GetTwitterName(), "maker");
  EXPECT_EQ(Publisher::GetFacebookId(), "456");
  EXPECT_EQ(Publisher::GetInstagramId(), "maker.gram");
  EXPECT_EQ(Publisher::GetYoutubeId(), "channel/UCx");
  EXPECT_EQ(Publisher::GetTenjinId(), kTenjin);
  EXPECT_EQ(Publisher::GetApplovinId(), kApplovin);
  EXPECT_THROW(Publisher::GetHeyzapId(), Kestro::Services::NotImplementedError);
}

TEST_F(PublisherTest, MalformedKeyNamesTheFileLineAndKey) {
  assets.Write("assets/Settings/publisher.yaml", "twitterId: \"1\"\ntenjinId: abc\napplovinId: " + kApplovin + "\n");
  try {
    Publisher::GetTenjinId();
    FAIL() << "a malformed key was accepted";
  } catch (const Engine::IO::DataError& e) {
    EXPECT_EQ(e.key(), "tenjinId");
    EXPECT_EQ(e.line(), 2);
    EXPECT_NE(e.file().find("publisher.yaml"), std::string::npos);
  }
}

// The fixture's folders start empty, so the getter raises an error instead of answering an empty
// identifier.
TEST_F(PublisherTest, MissingFileFailsClearly) { EXPECT_THROW(Publisher::GetTwitterId(), Engine::IO::DataError); }

TEST_F(PublisherTest, PartnerSlotsAnswerNothingUntilFilled) {
  EXPECT_EQ(Publisher::GetPublisherTwitterId(), std::nullopt);
  EXPECT_EQ(Publisher::GetPublisherHeyzapId(), std::nullopt);
  // Slots are independent: filling the id leaves the name unanswered, as the last check shows.
  Publisher::slots().getPublisherTwitterId = [] { return std::string("999"); };
  EXPECT_EQ(Publisher::GetPublisherTwitterId(), "999");
  EXPECT_EQ(Publisher::GetPublisherTwitterName(), std::nullopt);
}

TEST_F(PublisherTest, AggressivePromotionCallsThePartnerThenRaisesTheEvent) {
  std::vector<std::string> calls;
  Kestro::Events::PublisherAggressivePromotionEnabled().Subscribe([&] { calls.push_back("event"); });
  // With the slot still empty this call raises only the event. The second call runs the partner
  // first, which gives event, partner, event.
  Publisher::EnableAggressivePromotion();
  Publisher::slots().enableAggressivePromotion = [&] { calls.push_back("partner"); };
  Publisher::EnableAggressivePromotion();
  EXPECT_EQ(calls, (std::vector<std::string>{"event", "partner", "event"}));
}

}  // namespace
