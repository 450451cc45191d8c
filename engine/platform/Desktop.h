#pragma once
// What the desktop offers in place of a phone's native services: opening a web or mail address in
// the user's browser, the clipboard, modal message boxes, a gamepad rumble for haptics and the
// network reachability of the machine.
//
// DesktopServices is the seam: NativeDesktop makes the real calls (SDL and POSIX), while
// RecordingDesktop only remembers what was asked and answers what a test set, so headless runs
// and tests never pop a window or start a process.
//
// Addresses are opened only when they are http, https or mailto addresses without spaces or
// control characters, and the opener gets the address as one argument (never through a shell).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Fwd.h"

namespace Engine::Render {
struct Image;
}

namespace Engine::Platform {

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

// A rumble of the two motors (0..1) for a time.
struct Rumble {
  float lowFrequency = 0.0f;
  float highFrequency = 0.0f;
  std::uint32_t milliseconds = 0;
};

// True for "http://host...", "https://host..." and "mailto:..." (scheme in any case) with no
// whitespace or control characters and something after the scheme.
bool IsOpenableAddress(std::string_view address);

// The command that opens an address on this desktop: {"xdg-open", address}.
std::vector<std::string> OpenerCommand(const std::string& address);

// PNG file bytes of the picture (its row 0 is the top row). Empty for an empty picture.
std::vector<std::uint8_t> EncodePng(const Render::Image& image);

class DesktopServices {
 public:
  virtual ~DesktopServices() = default;

  // Opens the address with the desktop's opener. False, with nothing started, when the address is
  // not openable (see IsOpenableAddress) or the opener could not be started.
  bool OpenAddress(const std::string& address);

  virtual bool SetClipboardText(const std::string& text) = 0;
  // A modal box with one OK button.
  virtual void ShowMessage(const std::string& title, const std::string& message) = 0;
  // A modal box with the buttons given, first one the default; the index of the one pressed, or
  // -1 when the box was closed otherwise or could not be shown.
  virtual int ShowChoice(const std::string& title, const std::string& message,
                         const std::vector<std::string>& buttons) = 0;
  // A connected gamepad that can rumble.
  virtual bool CanRumble() = 0;
  virtual bool StartRumble(const Rumble& rumble) = 0;
  virtual NetworkReachability GetReachability() = 0;

 protected:
  // Starts `command` (program, then its arguments) without a shell and without waiting for it.
  virtual bool Spawn(const std::vector<std::string>& command) = 0;
};

// The real desktop: SDL message boxes, clipboard and game controllers; posix_spawnp for the
// opener; getifaddrs for reachability.
class NativeDesktop final : public DesktopServices {
 public:
  NativeDesktop();
  ~NativeDesktop() override;
  NativeDesktop(const NativeDesktop&) = delete;
  NativeDesktop& operator=(const NativeDesktop&) = delete;

  bool SetClipboardText(const std::string& text) override;
  void ShowMessage(const std::string& title, const std::string& message) override;
  int ShowChoice(const std::string& title, const std::string& message,
                 const std::vector<std::string>& buttons) override;
  bool CanRumble() override;
  bool StartRumble(const Rumble& rumble) override;
  NetworkReachability GetReachability() override;

 protected:
  bool Spawn(const std::vector<std::string>& command) override;

 private:
  void* Controller();  // the first opened game controller (SDL_GameController*), or null
  void ReapChildren();
  std::vector<int> children_;  // openers started and not yet collected
  void* controller_ = nullptr;
  bool controllerSystem_ = false;
};

// Remembers every call; answers with the values set on it.
class RecordingDesktop final : public DesktopServices {
 public:
  struct Message {
    std::string title, message;
    std::vector<std::string> buttons;  // empty for ShowMessage
  };

  bool SetClipboardText(const std::string& text) override;
  void ShowMessage(const std::string& title, const std::string& message) override;
  int ShowChoice(const std::string& title, const std::string& message,
                 const std::vector<std::string>& buttons) override;
  bool CanRumble() override { return hasGamepad; }
  bool StartRumble(const Rumble& rumble) override;
  NetworkReachability GetReachability() override { return reachability; }

  // Answers.
  bool hasGamepad = false;
  bool spawnSucceeds = true;
  bool clipboardSucceeds = true;
  int choice = 0;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;

  // Calls.
  std::vector<std::vector<std::string>> spawned;
  std::vector<std::string> clipboard;
  std::vector<Message> messages;
  std::vector<Rumble> rumbles;

 protected:
  bool Spawn(const std::vector<std::string>& command) override;
};

}  // namespace Engine::Platform
