#pragma once
// Fills the device facades' slots the way a desktop player expects, through a DesktopServices
// (the real desktop in the game, a recording one in tests):
//   vibration      a gamepad rumble while a rumbling gamepad is connected (at most one per 20 ms),
//                  otherwise not available
//   alert, prompt  modal message boxes; the prompt offers its placeholder text to accept or
//                  cancel (a desktop message box takes no typing) and answers through the
//                  "events" object's OnPromptResponse
//   internet       the machine's network interfaces
//   media          store, review, social and other web pages in the browser
//   share          the text to the clipboard and into the data folder ("share.text.txt"), the
//                  picture already in the data folder; answers through "events" OnShare
//   internal       the store link of the application id and the build number
// Music stays available. There is no gyroscope, privacy dialog, alternate icon or mail client.
#include <cstdint>
#include <string>

#include "engine/platform/Desktop.h"
#include "framework/services/device/Vibration.h"

namespace Kestro::Services {

class DesktopBridge {
 public:
  static constexpr std::int64_t vibrationIntervalMilliseconds = 20;
  static constexpr const char* shareTextFileName = "share.text.txt";
  static constexpr const char* storeDetailsAddress = "https://play.google.com/store/apps/details?id=";

  // Fills the running runtime's slots with calls on `desktop`, which must outlive the runtime.
  static void Install(Engine::Platform::DesktopServices& desktop);
  // The same over the real desktop, kept by the runtime (windowed runs only: it opens message
  // boxes and starts the browser).
  static void InstallNative();

  static Engine::Platform::Rumble RumbleFor(Vibration::Style style);
  // Percent-encodes everything but unreserved characters (and '/' when `keepSlash`).
  static std::string Encode(const std::string& text, bool keepSlash = false);
  // The web addresses the media slots open; empty when the identifiers give no page.
  static std::string StoreAddress(const std::string& packageName);
  static std::string ReviewAddress(const std::string& packageName);
  static std::string TwitterAddress(const std::string& id, const std::string& name);
  static std::string FacebookAddress(const std::string& id);
  static std::string InstagramAddress(const std::string& id);
  static std::string YoutubeAddress(const std::string& id);
};

}  // namespace Kestro::Services
