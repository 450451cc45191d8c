#pragma once
// Sharing a text, the store link or a picture through the platform's share sheet. Every request
// needs the network: without it the request reports Failed at once. The platform answers later
// with ShareSucceed / ShareFailed / ShareCancelled, which go to the callback of the latest request.
//
// Pictures are written first as "share.picture.png" in the persistent data folder.
#include <functional>
#include <string>

namespace Kestro::Services {

class Share {
 public:
  static constexpr const char* bootKey = "Kestro.Services.Share";
  static constexpr const char* defaultTextureName = "share";
  static constexpr const char* pictureFileName = "share.picture.png";

  enum class Result { None = 0, Succeed = 1, Failed = 2, Cancelled = 3 };
  using Callback = std::function<void(Result)>;

  struct Slots {
    std::function<void(const std::string& text)> shareText;
    std::function<void(const std::string& picture)> sharePicture;
    std::function<void(const std::string& text, const std::string& picture)> sharePictureWithText;
  };
  static Slots& slots();

  // Class initialiser: subscribes to the three share answers.
  static void Initialize();

  static void ShareText(const std::string& text, Callback callback);
  static void ShareLink(Callback callback);
  static void ShareTextWithLink(const std::string& text, Callback callback);
  static void ShareTexture(Callback callback);
  static void ShareTexture(const std::string& texturePath, Callback callback);
  static void ShareTextureWithText(const std::string& text, const std::string& texturePath, Callback callback);
  static void ShareTextureWithTextAndLink(const std::string& text, Callback callback);
  static void ShareTextureWithTextAndLink(const std::string& text, const std::string& texturePath, Callback callback);
  static void ShareTextureWithLink(const std::string& texturePath, Callback callback);

  // Writes the texture at the path as a PNG picture into the persistent data folder. Throws what
  // the converter throws, or std::runtime_error naming the file when it cannot be written.
  static void SaveTextureToPicture(const std::string& texturePath);
  // True with the network; otherwise reports Failed to the callback and answers false.
  static bool IsAvailable(const Callback& callback);
};

}  // namespace Kestro::Services
