#pragma once
// The game-services account: connection state, sign-in on demand, scores and achievement
// progress. The platform's account is reached through the slots; the desktop has none, so its
// default answers every sign-in as failed at once and the refusal rules below are what a player
// meets. After one failed or refused attempt only manual requests (the leaderboard and
// achievement screens) try again; automatic reports stop asking until a connection succeeds.
#include <cstdint>
#include <functional>
#include <string>

namespace Kestro::Services {

class Services {
 public:
  static constexpr const char* bootKey = "Kestro.Services.Services";

  enum class Result { None = 0, Succeed = 1, Failed = 2 };
  using ServicesDelegate = std::function<void(Result)>;
  using Answer = std::function<void(bool)>;

  struct Slots {
    std::function<void()> activate;                 // prepares the platform before sign-in
    std::function<bool()> isAvailable;              // default: true
    std::function<bool()> isConnected;              // default: isServicesConnected
    // Some network is reachable. Default: true; the internet facade's reachability goes here.
    std::function<bool()> isInternetReachable;
    // The platform's account. Defaults (the desktop): sign-in fails at once, reports fail,
    // screens do nothing, the player has no name or picture.
    std::function<void(const Answer&)> authenticate;
    std::function<void(const std::string& leaderboardId, std::int64_t value, const Answer&)> reportScore;
    std::function<void(const std::string& achievementId, float progress, const Answer&)> reportProgress;
    std::function<void()> showLeaderboards;
    std::function<void()> showAchievements;
    std::function<std::string()> getPlayerName;
    std::function<std::string()> getPlayerImage;  // the picture's resource or file name
  };
  // Slots an adapter filled before boot are kept; the initialiser fills only empty ones.
  static Slots& slots();
  static void InstallDefaultSlots();

  static bool isServicesConnected();
  static bool isServicesDisconnected();

  // Class initialiser: default slots and the connection events.
  static void Initialize();

  static void Connect(bool manual, const Answer& callback);
  static void Connect(const Answer& callback) { Connect(true, callback); }
  static void Connect() { Connect(true, nullptr); }

  static bool IsConnected();
  static bool IsAvailable();
  static void Activate();

  // Reports `value` to the leaderboard the settings list at `index` (an automatic request).
  static void UpdateLeaderboard(int index, std::int64_t value, const ServicesDelegate& callback);
  // Reports progress (100 = complete) of an achievement (an automatic request).
  static void UpdateAchievement(const std::string& id, float value, const ServicesDelegate& callback);
  static void UpdateAchievement(const std::string& id, const ServicesDelegate& callback) {
    UpdateAchievement(id, 100.0f, callback);
  }
  // Manual requests: sign in if needed, then open the platform's screen.
  static void ShowLeaderboards();
  static void ShowAchievements();

  static std::string GetPlayerName();
  static std::string GetPlayerImage();
  // Not supported: NotImplementedError.
  [[noreturn]] static void Disconnect();

 private:
  static void OnServicesConnected();
  static void OnServicesDisconnected();
};

}  // namespace Kestro::Services
