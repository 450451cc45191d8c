#pragma once
// A native message box with a title and a message.
#include <functional>
#include <string>

namespace Kestro::Services {

class Alert {
 public:
  static constexpr const char* bootKey = "Kestro.Services.Alert";
  struct Slots {
    std::function<void(const std::string& title, const std::string& message)> show;
  };
  static Slots& slots();

  static void Initialize() {}
  // Nothing while the slot is empty.
  static void Show(const std::string& title, const std::string& message);
};

}  // namespace Kestro::Services
