/*
 * Carries out desktop requests, either through SDL and POSIX or by recording them. OpenAddress
 * checks the address, builds a command and hands it to the virtual Spawn, so the check comes
 * before either implementation. NativeDesktop keeps state between calls: the process ids of
 * started openers, collected at the next Spawn and in the destructor, and a controller handle that
 * the rumble calls open on demand and replace after a disconnect. RecordingDesktop appends
 * requests to its lists and returns preset answers.
 */
#include "engine/platform/Desktop.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include <stb_image_write.h>  // the implementation is compiled with Image.cpp

#include "engine/render/Image.h"

extern char** environ;

namespace Engine::Platform {

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           // tolower is undefined for negative values other than EOF, and a plain char holding a
           // non-ASCII byte can be negative, hence the casts.
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// Carrier data links have these names on Linux (mobile broadband modems and tethering).
bool IsCarrierInterface(std::string_view name) {
  // Prefixes are compared because interface names end in a number, such as wwan0 or ppp0.
  return name.starts_with("wwan") || name.starts_with("ppp") || name.starts_with("rmnet") ||
         name.starts_with("usb");
}

// The PNG writer's callback: context is the vector EncodePng passed in. It appends, so output
// arriving in several pieces stays in order.
void AppendBytes(void* context, void* data, int size) {
  auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

}  // namespace

bool IsOpenableAddress(std::string_view address) {
  std::size_t schemeLength = 0;
  if (StartsWithIgnoringCase(address, "https://")) schemeLength = 8;
  else if (StartsWithIgnoringCase(address, "http://")) schemeLength = 7;
  else if (StartsWithIgnoringCase(address, "mailto:")) schemeLength = 7;
  else return false;
  // A bare scheme is refused: "mailto:" has 7 characters and fails, "mailto:a" has 8 and goes on.
  if (address.size() <= schemeLength) return false;
  return std::none_of(address.begin(), address.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // The unsigned value matters: byte 0xC3 of a UTF-8 letter would be -61 as a signed char and be
    // rejected as a control character.
    return u <= 0x20 || u == 0x7f;
  });
}

std::vector<std::string> OpenerCommand(const std::string& address) { return {"xdg-open", address}; }

std::vector<std::uint8_t> EncodePng(const Render::Image& image) {
  std::vector<std::uint8_t> bytes;
  // The writer reads width * height * 4 bytes without knowing the buffer's size, so a short buffer
  // yields no bytes. A 2 by 2 picture needs 16. The cast makes the product a size_t before it can
  // overflow an int.
  if (image.empty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4) return bytes;
  stbi_write_png_to_func(&AppendBytes, &bytes, image.width, image.height, 4, image.pixels.data(), image.width * 4);
  return bytes;
}

bool DesktopServices::OpenAddress(const std::string& address) {
  if (!IsOpenableAddress(address)) return false;
  return Spawn(OpenerCommand(address));
}

// ---- NativeDesktop ----------------------------------------------------------------------------

NativeDesktop::NativeDesktop() = default;

NativeDesktop::~NativeDesktop() {
  // Openers still running at this point are left running; the destructor does not wait for them.
  ReapChildren();
  if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
  if (controllerSystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool NativeDesktop::Spawn(const std::vector<std::string>& command) {
  if (command.empty()) return false;
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  // The pointers borrow the strings of command, which outlives the spawn call. posix_spawnp takes
  // non-const pointers but leaves the text unchanged, and it finds the end of the list by the null
  // added below.
  for (const auto& part : command) argv.push_back(const_cast<char*>(part.c_str()));
  argv.push_back(nullptr);
  ReapChildren();
  pid_t pid = 0;
  // posix_spawnp returns an error number directly instead of setting errno, so anything but 0
  // means failure and no child is recorded.
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  children_.push_back(static_cast<int>(pid));
  return true;
}

// waitpid with WNOHANG gives 0 while a child runs, its pid once it has exited and -1 on an error
// such as a child already collected. Both nonzero results drop the entry, so a pid is not waited
// on again after the system may have reused it.
void NativeDesktop::ReapChildren() {
  // Openers hand the address to the browser and exit; collect them without waiting.
  std::erase_if(children_, [](int pid) { return waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG) != 0; });
}

bool NativeDesktop::SetClipboardText(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;  // the clipboard belongs to the window system
  return SDL_SetClipboardText(text.c_str()) == 0;
}

void NativeDesktop::ShowMessage(const std::string& title, const std::string& message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), SDL_GL_GetCurrentWindow());
}

int NativeDesktop::ShowChoice(const std::string& title, const std::string& message,
                              const std::vector<std::string>& buttons) {
  std::vector<SDL_MessageBoxButtonData> data;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    Uint32 flags = 0;
    if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    // With {"Yes", "No"}, Return answers 0 and Escape answers 1. A lone button gets no Escape
    // binding, so dismissing the box that way is not reported as a press.
    if (i + 1 == buttons.size() && buttons.size() > 1) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    // The button id is its index, so the id SDL reports back is already the return value. The text
    // pointers borrow from buttons, which lives until the box closes.
    data.push_back({flags, static_cast<int>(i), buttons[i].c_str()});
  }
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, SDL_GL_GetCurrentWindow(), title.c_str(), message.c_str(),
                               static_cast<int>(data.size()), data.data(), nullptr};
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) return -1;
  return pressed;
}

void* NativeDesktop::Controller() {
  auto* controller = static_cast<SDL_GameController*>(controller_);
  // A handle is reused only while its device is attached; otherwise it is closed and the search
  // below starts afresh.
  if (controller && SDL_GameControllerGetAttached(controller)) return controller;
  if (controller) SDL_GameControllerClose(controller);
  controller_ = nullptr;
  // SDL counts subsystem initialisations. The flag keeps this to one, matched by the single quit
  // in the destructor; a failed attempt leaves it false and is retried at the next call.
  if (!controllerSystem_) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
    controllerSystem_ = true;
  }
  // Refreshes SDL's device state here, so the search does not depend on an event loop having run.
  SDL_GameControllerUpdate();
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    // A controller that fails to open leaves null and the loop tries the next one.
    controller_ = SDL_GameControllerOpen(i);
    if (controller_) break;
  }
  return controller_;
}

bool NativeDesktop::CanRumble() {
  auto* controller = static_cast<SDL_GameController*>(Controller());
  return controller && SDL_GameControllerHasRumble(controller);
}

bool NativeDesktop::StartRumble(const Rumble& rumble) {
  auto* controller = static_cast<SDL_GameController*>(Controller());
  if (!controller) return false;
  // Clamping comes first because converting a float outside the Uint16 range is undefined. 0.5
  // becomes 32767, 1 and above become 65535.
  const auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 0xFFFF); };
  return SDL_GameControllerRumble(controller, strength(rumble.lowFrequency), strength(rumble.highFrequency),
                                  rumble.milliseconds) == 0;
}

NetworkReachability NativeDesktop::GetReachability() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool local = false, carrier = false;
  for (const ifaddrs* it = list; it; it = it->ifa_next) {
    // An interface can be listed without an address, and one with several addresses appears
    // several times; the flags below are merely set again.
    if (!it->ifa_addr || !it->ifa_name) continue;
    const int family = it->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = it->ifa_flags;
    if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0) continue;
    if (IsCarrierInterface(it->ifa_name)) carrier = true;
    else local = true;
  }
  freeifaddrs(list);
  // A local link wins over a carrier one: ppp0 alone gives carrier, ppp0 with eth0 gives local
  // area. This reads interface state only and contacts no host.
  if (local) return NetworkReachability::ReachableViaLocalAreaNetwork;
  if (carrier) return NetworkReachability::ReachableViaCarrierDataNetwork;
  return NetworkReachability::NotReachable;
}

// ---- RecordingDesktop -------------------------------------------------------------------------

bool RecordingDesktop::Spawn(const std::vector<std::string>& command) {
  // The command is recorded even when the preset answer is failure. Addresses refused by
  // OpenAddress do not get this far.
  spawned.push_back(command);
  return spawnSucceeds;
}

bool RecordingDesktop::SetClipboardText(const std::string& text) {
  clipboard.push_back(text);
  return clipboardSucceeds;
}

void RecordingDesktop::ShowMessage(const std::string& title, const std::string& message) {
  messages.push_back({title, message, {}});
}

int RecordingDesktop::ShowChoice(const std::string& title, const std::string& message,
                                 const std::vector<std::string>& buttons) {
  // Shares one list with ShowMessage, so the order of mixed boxes is kept.
  messages.push_back({title, message, buttons});
  return choice;
}

bool RecordingDesktop::StartRumble(const Rumble& rumble) {
  // Requests are kept even when hasGamepad is false and the caller is told it failed.
  rumbles.push_back(rumble);
  return hasGamepad;
}

}  // namespace Engine::Platform
