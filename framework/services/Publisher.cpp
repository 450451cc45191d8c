/*
 * Supplies the publisher's account ids and SDK keys from two separate sources. GetValues reads the
 * settings file on first use, checks it and keeps the result in the current runtime. The
 * GetPublisher... calls do not look at those values: they ask the slots, and give nullopt where no
 * slot is set. Both sources sit in one state record, but filling one leaves the other untouched.
 */
#include "framework/services/Publisher.h"

#include <algorithm>
#include <cctype>

#include "engine/io/DataError.h"
#include "engine/io/DataReader.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/services/NotImplemented.h"
#include "framework/services/ServiceResources.h"

namespace Kestro::Services {

KESTRO_TYPE(Publisher::Values, "Kestro.Services.Publisher.Values", void)
void Publisher::Values::Reflect(Engine::TypeBuilder<Values>& t) {
  t.field("twitterId", &Values::twitterId)
      .field("twitterName", &Values::twitterName)
      .field("facebookId", &Values::facebookId)
      .field("instagramId", &Values::instagramId)
      .field("youtubeId", &Values::youtubeId)
      .field("tenjinId", &Values::tenjinId)
      .field("applovinId", &Values::applovinId);
}

namespace {

struct PublisherState {
  std::optional<Publisher::Values> values;
  Publisher::Slots slots;
};

PublisherState& State() { return Runtime::Current().Slot<PublisherState>(); }

// Taking each character as unsigned char matters, because the ctype functions are undefined for
// negative values other than EOF. Empty text passes, as there is no character to refuse.
bool AllOf(const std::string& text, int (*accept)(int)) {
  return std::all_of(text.begin(), text.end(), [&](unsigned char c) { return accept(c) != 0; });
}
int IsUpperOrDigit(int c) { return std::isupper(c) || std::isdigit(c); }
int IsDigit(int c) { return std::isdigit(c); }
int IsKeyCharacter(int c) { return std::isalnum(c) || c == '_'; }

// The SDK keys have fixed shapes; a wrong one is a typo in the settings file.
void Check(const Engine::IO::DataDocument& doc, const Publisher::Values& v) {
  // Throws at the first problem, so one error is reported per load, with the line of the offending
  // key.
  const auto fail = [&](const char* key, const char* why) {
    throw Engine::IO::DataError(doc.file, doc.root.KeyLine(key), key, why);
  };
  // An empty id passes this check, so the numeric ids may be left out of the settings.
  if (!AllOf(v.twitterId, &IsDigit)) fail("twitterId", "expected the numeric account id");
  if (!AllOf(v.facebookId, &IsDigit)) fail("facebookId", "expected the numeric page id");
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test: "channel/abc" passes, "my/channel/abc" does not.
  if (!v.youtubeId.empty() && v.youtubeId.rfind("channel/", 0) != 0) fail("youtubeId", "expected \"channel/\" and the channel id");
  // The exact length makes this key and the next one mandatory: AllOf alone would accept an empty
  // text.
  if (v.tenjinId.size() != 32 || !AllOf(v.tenjinId, &IsUpperOrDigit))
    fail("tenjinId", "expected 32 upper-case letters and digits");
  if (v.applovinId.size() != 86 || !AllOf(v.applovinId, &IsKeyCharacter))
    fail("applovinId", "expected 86 letters, digits and underscores");
}

std::optional<std::string> Ask(const Publisher::TextSlot& slot) {
  if (!slot) return std::nullopt;
  return slot();
}

}  // namespace

const Publisher::Values& Publisher::GetValues() {
  auto& state = State();
  if (!state.values) {
    auto document = ServiceResources::LoadYaml(valuesPath);
    if (!document)
      throw Engine::IO::DataError(std::string(valuesPath) + ".yaml", 0, "", "the publisher settings file is missing");
    // Read and checked apart from the stored state, so a file that fails leaves values empty and
    // the next call loads it again.
    Values read;
    Engine::IO::ReadDocument(*document, Values::StaticType(), &read);
    Check(*document, read);
    state.values = std::move(read);
  }
  return *state.values;
}

// Replaces the values without running Check. When set before the first GetValues, the settings
// file is not read at all. References handed out earlier by GetValues see the new contents.
void Publisher::SetValues(Values values) { State().values = std::move(values); }

std::string Publisher::GetHeyzapId() { throw NotImplementedError(); }

Publisher::Slots& Publisher::slots() { return State().slots; }

// Every getter here goes through Ask, which keeps an unset slot from being called; calling an
// empty std::function would throw.
std::optional<std::string> Publisher::GetPublisherTwitterId() { return Ask(slots().getPublisherTwitterId); }
std::optional<std::string> Publisher::GetPublisherTwitterName() { return Ask(slots().getPublisherTwitterName); }
std::optional<std::string> Publisher::GetPublisherFacebookId() { return Ask(slots().getPublisherFacebookId); }
std::optional<std::string> Publisher::GetPublisherInstagramId() { return Ask(slots().getPublisherInstagramId); }
std::optional<std::string> Publisher::GetPublisherYoutubeId() { return Ask(slots().getPublisherYoutubeId); }
std::optional<std::string> Publisher::GetPublisherTenjinId() { return Ask(slots().getPublisherTenjinId); }
std::optional<std::string> Publisher::GetPublisherHeyzapId() { return Ask(slots().getPublisherHeyzapId); }
std::optional<std::string> Publisher::GetPublisherApplovinId() { return Ask(slots().getPublisherApplovinId); }

void Publisher::EnableAggressivePromotion() {
  if (const auto& slot = slots().enableAggressivePromotion) slot();
  // Raised after the slot has run, and also when no slot is set, so subscribers do not depend on
  // an adapter.
  Events::PublisherAggressivePromotionEnabled().Call();
}

}  // namespace Kestro::Services
