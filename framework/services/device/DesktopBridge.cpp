/*
 * Connects the device facades to one DesktopServices by filling their slots with lambdas that hold
 * a pointer to it. Calls from the facades reach the helpers at the top, which do the desktop work,
 * while the address builders turn identifiers into web pages. Share and prompt results travel back
 * through Answer, by message when a receiver exists and directly otherwise. The rumble limit is
 * kept on the Runtime, so it applies across all vibration calls of a run.
 */
#include "framework/services/device/DesktopBridge.h"

#include <fstream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/services/Build.h"
#include "framework/services/device/Alert.h"
#include "framework/services/device/Internal.h"
#include "framework/services/device/Internet.h"
#include "framework/services/device/Media.h"
#include "framework/services/device/Music.h"
#include "framework/services/device/Prompt.h"
#include "framework/services/device/Share.h"
#include "framework/resources/Times.h"

namespace Kestro::Services {

namespace {

using Engine::Platform::DesktopServices;

// The separate flag lets the first rumble through whatever the clock reads; a zero time alone
// could not tell "never" from "just now".
struct BridgeState {
  std::int64_t lastVibration = 0;
  bool vibrated = false;
};

// Platform answers go through the "events" object as a plug-in's would; without one (a run that
// did not start from the first scene) the answer is handed over directly.
void Answer(const char* method, const std::string& text) {
  auto& runtime = Runtime::Current();
  // A delivered message ends the matter here; going on would report the same answer twice.
  if (runtime.world().SendMessage(Events::instanceName, method, text)) return;
  if (std::string_view(method) == "OnPromptResponse") {
    if (const auto& handler = runtime.promptResponseHandler()) handler(text);
  } else if (text == "Succeed") {
    Events::ShareSucceed().Call();
  } else if (text == "Failed") {
    Events::ShareFailed().Call();
  }
}

void Open(DesktopServices& desktop, const std::string& address) {
  // The address builders return an empty string when there is no page, so such a request ends here
  // without a warning.
  if (address.empty()) return;
  if (!desktop.OpenAddress(address))
    Runtime::Current().world().log().Warning(fmt::format("Could not open \"{}\"", address));
}

bool WriteShareText(const std::string& text) {
  const auto file = Internal::GetPersistentDataPath() / DesktopBridge::shareTextFileName;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffered text, so a write that fails only at that point still shows in the
  // stream state returned below.
  out.close();
  return static_cast<bool>(out);
}

// Both routes are tried whatever the first gives, and one success is enough: with an unwritable
// data folder but a working clipboard the answer is still "Succeed".
void ShareText(DesktopServices& desktop, const std::string& text) {
  const bool written = WriteShareText(text);
  const bool copied = desktop.SetClipboardText(text);
  Answer("OnShare", written || copied ? "Succeed" : "Failed");
}

// A null text means the picture is shared alone. The clipboard result does not count here: success
// needs the picture file and, when there are words, the written text file.
void SharePicture(DesktopServices& desktop, const std::string* text, const std::string& picture) {
  std::error_code ignored;
  const auto file = Internal::GetPersistentDataPath() / picture;
  bool ok = std::filesystem::is_regular_file(file, ignored);
  // The picture stays in the data folder; the clipboard gets the words, or where the picture is.
  if (ok) desktop.SetClipboardText(text ? *text : file.string());
  if (ok && text) ok = WriteShareText(*text);
  Answer("OnShare", ok ? "Succeed" : "Failed");
}

void Vibrate(DesktopServices& desktop, Vibration::Style style) {
  auto& state = Runtime::Current().Slot<BridgeState>();
  const std::int64_t now = Managers::Times::NowMilliseconds();
  // With the 20 ms interval, a rumble at 1000 blocks one at 1019 and allows one at 1020. A dropped
  // request does not move the stored time, so steady calls cannot hold off the next rumble for
  // good.
  if (state.vibrated && now - state.lastVibration < DesktopBridge::vibrationIntervalMilliseconds) return;
  state.vibrated = true;
  state.lastVibration = now;
  desktop.StartRumble(DesktopBridge::RumbleFor(style));
}

Pending<std::string> ShowPrompt(DesktopServices& desktop, const std::string& title, const std::string& message,
                                const std::string& placeholder) {
  Pending<std::string> answer;
  const std::string shown = placeholder.empty() ? message : message + "\n\n" + placeholder;
  const int pressed = desktop.ShowChoice(title, shown, {"OK", "Cancel"});
  // Button 0 is OK and accepts the placeholder; any other result counts as cancel and gives an
  // empty text. Accepting an empty placeholder therefore looks the same as cancelling.
  const std::string text = pressed == 0 ? placeholder : std::string();
  Answer("OnPromptResponse", text);
  // The answer is sent first because its receiver may record a response in Prompt; that response
  // then wins, and the local text is used only if none was recorded.
  answer.Resolve(Prompt::IsResponded() ? Prompt::GetResponse() : text);
  return answer;
}

}  // namespace

// Assigns over whatever the slots held, so an adapter that wants its own version of one of these
// must set it after this call.
void DesktopBridge::Install(DesktopServices& desktop) {
  DesktopServices* d = &desktop;

  Alert::slots().show = [d](const std::string& title, const std::string& message) { d->ShowMessage(title, message); };
  Prompt::slots().show = [d](const std::string& title, const std::string& message, const std::string& placeholder) {
    return ShowPrompt(*d, title, message, placeholder);
  };

  Music::slots().isAvailable = [] { return true; };
  // Asked on each call, not once at install, so a gamepad connected later is noticed.
  Vibration::slots().isAvailable = [d] { return d->CanRumble(); };
  Vibration::slots().vibrate = [d](Vibration::Style style) { Vibrate(*d, style); };

  Internet::slots().getType = [d] { return d->GetReachability(); };

  auto& media = Media::slots();
  // The first identifier is ignored in these three slots; the page is built from the second alone.
  media.openReview = [d](const std::string&, const std::string& package) { Open(*d, ReviewAddress(package)); };
  media.openStore = [d](const std::string&, const std::string& package) { Open(*d, StoreAddress(package)); };
  media.openApplication = [d](const std::string&, const std::string& bundle) { Open(*d, StoreAddress(bundle)); };
  media.openTwitter = [d](const std::string& id, const std::string& name) { Open(*d, TwitterAddress(id, name)); };
  media.openFacebook = [d](const std::string& id) { Open(*d, FacebookAddress(id)); };
  media.openInstagram = [d](const std::string& id) { Open(*d, InstagramAddress(id)); };
  media.openYoutube = [d](const std::string& id) { Open(*d, YoutubeAddress(id)); };
  media.openLink = [d](const std::string& link) { Open(*d, link); };

  auto& share = Share::slots();
  share.shareText = [d](const std::string& text) { ShareText(*d, text); };
  share.sharePicture = [d](const std::string& picture) { SharePicture(*d, nullptr, picture); };
  share.sharePictureWithText = [d](const std::string& text, const std::string& picture) {
    SharePicture(*d, &text, picture);
  };

  Internal::slots().getStoreLink = [] { return StoreAddress(Internal::GetPackageName()); };
  // Gives an empty text when there is no build information.
  Internal::slots().getBuild = [] {
    const auto& info = Build::info();
    return info ? std::to_string(info->number) : std::string();
  };
}

// The desktop object lives in a Runtime slot, which gives it the lifetime that the captured
// pointers need.
void DesktopBridge::InstallNative() {
  struct NativeSlot {
    Engine::Platform::NativeDesktop desktop;
  };
  Install(Runtime::Current().Slot<NativeSlot>().desktop);
}

Engine::Platform::Rumble DesktopBridge::RumbleFor(Vibration::Style style) {
  switch (style) {
    case Vibration::Style::Light: return {0.20f, 0.35f, 40};
    case Vibration::Style::Medium: return {0.45f, 0.55f, 60};
    case Vibration::Style::Heavy: return {0.90f, 0.70f, 90};
    case Vibration::Style::Rigid: return {0.30f, 1.00f, 30};
    case Vibration::Style::Soft: return {0.50f, 0.10f, 120};
  }
  // Reached only by a value outside the enumeration, such as a cast number; it gets the Medium
  // rumble.
  return {0.45f, 0.55f, 60};
}

// Works byte by byte, so a space becomes %20 and a two-byte UTF-8 "é" becomes %C3%A9.
std::string DesktopBridge::Encode(const std::string& text, bool keepSlash) {
  std::string out;
  for (const char c : text) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and would
    // not format as two hex digits.
    const auto u = static_cast<unsigned char>(c);
    const bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' ||
                            u == '.' || u == '_' || u == '~' || (keepSlash && u == '/');
    if (unreserved) out += c;
    else out += fmt::format("%{:02X}", u);
  }
  return out;
}

std::string DesktopBridge::StoreAddress(const std::string& packageName) {
  return packageName.empty() ? std::string() : storeDetailsAddress + Encode(packageName);
}

// Tests for an empty name itself, since the suffix would otherwise turn the empty store address
// into a non-empty one. It starts with "&" because the store address already carries a query.
std::string DesktopBridge::ReviewAddress(const std::string& packageName) {
  return packageName.empty() ? std::string() : StoreAddress(packageName) + "&showAllReviews=true";
}

// The name wins when both are given; the numeric id is the fallback and goes through a different
// page.
std::string DesktopBridge::TwitterAddress(const std::string& id, const std::string& name) {
  if (!name.empty()) return "https://twitter.com/" + Encode(name);
  if (!id.empty()) return "https://twitter.com/intent/user?user_id=" + Encode(id);
  return {};
}

std::string DesktopBridge::FacebookAddress(const std::string& id) {
  return id.empty() ? std::string() : "https://www.facebook.com/" + Encode(id);
}

std::string DesktopBridge::InstagramAddress(const std::string& id) {
  return id.empty() ? std::string() : "https://www.instagram.com/" + Encode(id) + "/";
}

std::string DesktopBridge::YoutubeAddress(const std::string& id) {
  // "channel/" and the channel id: the slash is part of the path.
  return id.empty() ? std::string() : "https://www.youtube.com/" + Encode(id, true);
}

}  // namespace Kestro::Services
