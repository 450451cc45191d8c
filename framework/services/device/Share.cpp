/*
 * Turns share requests into platform slot calls and brings the later answer back to the caller.
 * Texts go through SendText and pictures through SendPicture; both check the network, remember the
 * callback in the current Runtime, then call the slot. The answer arrives as one of the three
 * events that Initialize subscribes to, and Report hands it to the remembered callback. Only one
 * callback is held, so a new request replaces that of an unanswered one.
 */
#include "framework/services/device/Share.h"

#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/Converter.h"
#include "framework/services/device/Internal.h"
#include "framework/services/device/Internet.h"

namespace Kestro::Services {

namespace {

struct ShareState {
  Share::Callback callback;  // of the latest request
};
ShareState& State() { return Runtime::Current().Slot<ShareState>(); }

void Report(Share::Result result) {
  // One answer per request: the callback is forgotten before it runs, so a request it makes
  // keeps its own.
  auto callback = std::move(State().callback);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly; a second
  // answer then finds no callback.
  State().callback = nullptr;
  if (callback) callback(result);
}
void OnSucceed() { Report(Share::Result::Succeed); }
void OnFailed() { Report(Share::Result::Failed); }
void OnCancelled() { Report(Share::Result::Cancelled); }

// The link goes on its own line; without a store link the text still ends with the line break.
std::string WithLink(const std::string& text) { return text + "\n" + Internal::GetStoreLink(); }

// Saves the picture for a request. A picture that cannot be made fails the request at once
// rather than sharing a missing or stale file.
bool SavePicture(const std::string& texturePath, const Share::Callback& callback) {
  // Catches failures of both the conversion and the file writing, so they reach the caller as a
  // Failed result, not as an exception.
  try {
    Share::SaveTextureToPicture(texturePath);
    return true;
  } catch (const std::exception& e) {
    Runtime::Current().world().log().Error(fmt::format("Share: the picture \"{}\" was not saved: {}", texturePath, e.what()));
    // Called directly because this request's callback is not stored yet; that of an earlier
    // request stays in place.
    if (callback) callback(Share::Result::Failed);
    return false;
  }
}

void SendText(const std::string& text, Share::Callback callback) {
  // IsAvailable has already reported Failed when it answers false, so returning here must not
  // report again.
  if (!Share::IsAvailable(callback)) return;
  // Stored before the slot call, so a platform that answers during the call still finds it.
  State().callback = std::move(callback);
  if (const auto& shareText = Share::slots().shareText) shareText(text);
}

void SendPicture(const std::string& texturePath, const std::string* text, Share::Callback callback) {
  if (!Share::IsAvailable(callback)) return;
  // The picture must be on disk before the slot is called, because the slot receives only its file
  // name.
  if (!SavePicture(texturePath, callback)) return;
  State().callback = std::move(callback);
  const auto& slots = Share::slots();
  // A null pointer means a picture alone. Empty text is not null, so it still goes to the slot
  // that takes a text.
  if (text) {
    if (slots.sharePictureWithText) slots.sharePictureWithText(*text, Share::pictureFileName);
  } else if (slots.sharePicture) {
    slots.sharePicture(Share::pictureFileName);
  }
}

}  // namespace

Share::Slots& Share::slots() { return Runtime::Current().Slot<Slots>(); }

void Share::Initialize() {
  Events::ShareSucceed() += Subscriber<>(&OnSucceed);
  Events::ShareFailed() += Subscriber<>(&OnFailed);
  Events::ShareCancelled() += Subscriber<>(&OnCancelled);
}

bool Share::IsAvailable(const Callback& callback) {
  if (Internet::IsReachable()) return true;
  if (callback) callback(Result::Failed);
  return false;
}

void Share::ShareText(const std::string& text, Callback callback) { SendText(text, std::move(callback)); }
void Share::ShareLink(Callback callback) { SendText(Internal::GetStoreLink(), std::move(callback)); }
void Share::ShareTextWithLink(const std::string& text, Callback callback) {
  SendText(WithLink(text), std::move(callback));
}

void Share::ShareTexture(Callback callback) { ShareTexture(defaultTextureName, std::move(callback)); }
void Share::ShareTexture(const std::string& texturePath, Callback callback) {
  SendPicture(texturePath, nullptr, std::move(callback));
}
void Share::ShareTextureWithText(const std::string& text, const std::string& texturePath, Callback callback) {
  SendPicture(texturePath, &text, std::move(callback));
}
void Share::ShareTextureWithTextAndLink(const std::string& text, Callback callback) {
  ShareTextureWithTextAndLink(text, defaultTextureName, std::move(callback));
}
void Share::ShareTextureWithTextAndLink(const std::string& text, const std::string& texturePath, Callback callback) {
  // SendPicture takes a pointer, so the combined text is kept in a local that lasts until the call
  // returns.
  const std::string withLink = WithLink(text);
  SendPicture(texturePath, &withLink, std::move(callback));
}
void Share::ShareTextureWithLink(const std::string& texturePath, Callback callback) {
  const std::string link = Internal::GetStoreLink();
  SendPicture(texturePath, &link, std::move(callback));
}

void Share::SaveTextureToPicture(const std::string& texturePath) {
  // Converted before the file is opened: if the conversion throws, the previous picture is not
  // truncated.
  const auto bytes = Managers::Converter::ConvertTexture2Bitmap(texturePath);
  const auto file = Internal::GetPersistentDataPath() / pictureFileName;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so the check below also catches a write that fails only at
  // this point.
  out.close();
  if (!out) throw std::runtime_error("Could not write " + file.string());
}

}  // namespace Kestro::Services

KESTRO_CLASS_INITIALISER(Kestro::Services::Share::bootKey, &Kestro::Services::Share::Initialize)
