/*
 * Raises framework events on behalf of native plug-ins and offers static entry points to the
 * running runtime's registry. A plug-in's text arrives at one of the reflected handlers, which
 * matches it exactly against known words and calls the corresponding event; unknown words are
 * ignored. Prompt responses are different: their text goes unparsed to the handler stored in the
 * runtime.
 */
#include "framework/core/Events.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

#include "engine/core/World.h"
#include "framework/core/EventRegistry.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Runtime.h"

namespace Kestro {

KESTRO_TYPE(Events, "Kestro.Events", Entities::Base)

void Events::Reflect(Engine::TypeBuilder<Events>& t) {
  // Messages name their handler as text, so these strings must stay in step with the senders when
  // a method is renamed.
  t.method("OnPrivacy", &Events::OnPrivacy)
      .method("OnPromotion", &Events::OnPromotion)
      .method("OnPromptResponse", &Events::OnPromptResponse)
      .method("OnShare", &Events::OnShare);
}

// Looked up afresh on each call, so it follows a change of runtime. It throws when no runtime
// exists or when its registry was built without the framework list.
FrameworkEvents& CurrentFrameworkEvents() { return Runtime::Current().events().framework(); }

void ThrowMissingEvent(const char* name) {
  throw Exceptions::Exception(fmt::format("Event [{}] was not created", name));
}

IEvent* Events::Find(std::string_view name) { return Runtime::Current().events().Find(name); }

void Events::RequestReset() {
  PreReset().Call();
  Reset().Call();
  PostReset().Call();
}

Events& Events::CreateSceneObject(Engine::World& world) {
  return world.CreateObject(instanceName).AddComponent<Events>();
}

namespace {

// The first field of a "|"-separated message, and the second when there is one.
std::string_view Field(std::string_view text, std::size_t index, bool& present) {
  // With index 1, "Showed|True" has its bar at 6, so the field starts at 7 and is "True". "Showed"
  // has no bar and sets present to false, while "Showed|" gives an empty field with present true.
  // The result is a view into the caller's text.
  std::size_t start = 0;
  for (std::size_t i = 0; i < index; ++i) {
    const auto bar = text.find('|', start);
    if (bar == std::string_view::npos) {
      present = false;
      return {};
    }
    start = bar + 1;
  }
  present = true;
  const auto end = text.find('|', start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::string_view Trim(std::string_view s) {
  // The cast is needed because std::isspace is undefined for negative char values. NUL is tested
  // separately, as isspace does not count it.
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0 || c == '\0'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

void Events::OnPrivacy(const std::string& parameters) {
  bool present = false;
  const auto first = Field(parameters, 0, present);
  if (first == "Accepted") PrivacyAccepted().Call();
  else if (first == "Rejected") PrivacyRejected().Call();
}

void Events::OnPromotion(const std::string& parameters) {
  bool present = false;
  const auto first = Field(parameters, 0, present);
  if (first == "Showed") {
    bool hasFlag = false;
    const auto flag = Trim(Field(parameters, 1, hasFlag));
    // Padding and case do not matter, so "Showed| TRUE " raises the event with true. A missing,
    // empty or different flag is logged and raises nothing.
    if (hasFlag && EqualsIgnoringCase(flag, "true")) PromotionShowed().Call(true);
    else if (hasFlag && EqualsIgnoringCase(flag, "false")) PromotionShowed().Call(false);
    else
      world().log().Error(fmt::format("Promotion message \"{}\" does not carry a True or False flag", parameters));
  } else if (first == "Hidden") {
    PromotionHidden().Call();
  } else if (first == "Failed") {
    PromotionFailed().Call();
  }
}

void Events::OnPromptResponse(const std::string& response) {
  if (const auto& handler = Runtime::Current().promptResponseHandler()) handler(response);
}

void Events::OnShare(const std::string& parameter) {
  // The whole text is compared without splitting at bars, so "Failed|x" raises nothing.
  if (parameter == "Succeed") ShareSucceed().Call();
  else if (parameter == "Failed") ShareFailed().Call();
  else if (parameter == "Cancelled") ShareCancelled().Call();
}

}  // namespace Kestro
