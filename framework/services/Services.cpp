/*
 * Funnels score reports, achievement reports and screen requests through Connect, which answers at
 * once or asks the platform to sign in and continues in the callback. The connection flags and the
 * slots share one state object on the current Runtime. A sign-in result travels as an event:
 * Connect raises it, and the handlers subscribed by Initialize set the flags. Initialize therefore
 * has to run before the first Connect, or a successful sign-in would leave the flags reading
 * disconnected.
 */
#include "framework/services/Services.h"

#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/settings/SettingsManager.h"
#include "framework/services/NotImplemented.h"

namespace Kestro::Services {

namespace {

// Both flags start false, meaning nothing has been tried yet; that is what lets the first
// automatic request through. The handlers and Connect then keep them opposite.
struct ServicesState {
  bool connected = false;
  bool disconnected = false;
  Services::Slots slots;
};

ServicesState& State() { return Runtime::Current().Slot<ServicesState>(); }

template <class F, class G>
void FillIfEmpty(F& slot, G value) {
  if (!slot) slot = std::move(value);
}

Services::Result ToResult(bool succeeded) { return succeeded ? Services::Result::Succeed : Services::Result::Failed; }

}  // namespace

Services::Slots& Services::slots() { return State().slots; }
bool Services::isServicesConnected() { return State().connected; }
bool Services::isServicesDisconnected() { return State().disconnected; }

// Running this again is harmless, since filled slots stay as they are. The activate and show slots
// get no default, so their callers test them before use.
void Services::InstallDefaultSlots() {
  Slots& s = slots();
  FillIfEmpty(s.isAvailable, [] { return true; });
  FillIfEmpty(s.isConnected, [] { return isServicesConnected(); });
  FillIfEmpty(s.isInternetReachable, [] { return true; });
  FillIfEmpty(s.authenticate, [](const Answer& answer) { answer(false); });
  FillIfEmpty(s.reportScore, [](const std::string&, std::int64_t, const Answer& answer) { answer(false); });
  FillIfEmpty(s.reportProgress, [](const std::string&, float, const Answer& answer) { answer(false); });
  FillIfEmpty(s.getPlayerName, [] { return std::string(); });
  FillIfEmpty(s.getPlayerImage, [] { return std::string(); });
}

void Services::Initialize() {
  InstallDefaultSlots();
  Events::ServicesConnected() += Subscriber<>(&Services::OnServicesConnected);
  Events::ServicesDisconnected() += Subscriber<>(&Services::OnServicesDisconnected);
}

void Services::OnServicesConnected() {
  // Both flags are set before the event, so a subscriber that asks for the state sees the new one.
  State().connected = true;
  State().disconnected = false;
  Events::ServicesConnectionStateChanged().Call();
}

void Services::OnServicesDisconnected() {
  State().connected = false;
  State().disconnected = true;
  Events::ServicesConnectionStateChanged().Call();
}

// An adapter's own isConnected overrides the flag here, while Connect's refusal rule still reads
// the disconnected flag directly.
bool Services::IsConnected() {
  const auto& isConnected = slots().isConnected;
  return isConnected ? isConnected() : isServicesConnected();
}

bool Services::IsAvailable() {
  const auto& isAvailable = slots().isAvailable;
  return isAvailable ? isAvailable() : true;
}

void Services::Activate() {
  if (const auto& activate = slots().activate) activate();
}

// The callback may be empty. On the desktop defaults, a first automatic request reaches
// authenticate, fails and leaves disconnected true; a second automatic one gets false without
// asking, while a manual one asks again.
void Services::Connect(bool manual, const Answer& callback) {
  const auto answer = [callback](bool connected) {
    if (callback) callback(connected);
  };
  if (IsConnected()) {
    answer(true);
    return;
  }
  const auto& reachable = slots().isInternetReachable;
  // An empty reachability slot counts as online, the same as its default.
  const bool online = !reachable || reachable();
  const auto& authenticate = slots().authenticate;
  if ((manual || !isServicesDisconnected()) && online && IsAvailable() && authenticate) {
    // Pessimistic until the platform answers: a second automatic request meanwhile does not ask again.
    State().connected = false;
    State().disconnected = true;
    Activate();
    // The event goes out before the answer so that the flags are already updated when the caller's
    // callback runs, for example if it calls Connect again.
    authenticate([answer](bool succeeded) {
      if (succeeded)
        Events::ServicesConnected().Call();
      else
        Events::ServicesDisconnected().Call();
      answer(succeeded);
    });
    return;
  }
  answer(false);
}

void Services::UpdateLeaderboard(int index, std::int64_t value, const ServicesDelegate& callback) {
  // Everything is captured by value because the platform may answer after this call has returned.
  // The slot is looked up inside, once the answer is there, and the settings are asked for the
  // leaderboard id only when there is a connection to report to.
  Connect(false, [index, value, callback](bool connected) {
    const auto& report = slots().reportScore;
    if (!connected || !report) {
      if (callback) callback(Result::Failed);
      return;
    }
    report(Managers::SettingsManager::GetServicesLeaderboardID(index), value, [callback](bool succeeded) {
      if (callback) callback(ToResult(succeeded));
    });
  });
}

void Services::UpdateAchievement(const std::string& id, float value, const ServicesDelegate& callback) {
  Connect(false, [id, value, callback](bool connected) {
    const auto& report = slots().reportProgress;
    if (!connected || !report) {
      if (callback) callback(Result::Failed);
      return;
    }
    // The callback gets Succeed or Failed here, never None.
    report(id, value, [callback](bool succeeded) {
      if (callback) callback(ToResult(succeeded));
    });
  });
}

void Services::ShowLeaderboards() {
  Connect(true, [](bool connected) {
    if (const auto& show = slots().showLeaderboards; connected && show) show();
  });
}

void Services::ShowAchievements() {
  Connect(true, [](bool connected) {
    if (const auto& show = slots().showAchievements; connected && show) show();
  });
}

std::string Services::GetPlayerName() {
  const auto& get = slots().getPlayerName;
  return get ? get() : std::string();
}

std::string Services::GetPlayerImage() {
  const auto& get = slots().getPlayerImage;
  return get ? get() : std::string();
}

void Services::Disconnect() { throw NotImplementedError(); }

}  // namespace Kestro::Services

KESTRO_CLASS_INITIALISER(Kestro::Services::Services::bootKey, &Kestro::Services::Services::Initialize)
