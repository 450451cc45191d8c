#pragma once
// A native text-input dialog. The answer arrives later as an "events" OnPromptResponse message,
// which lands in OnResponse; Show hands back the pending text the platform bridge completes.
#include <functional>
#include <optional>
#include <string>

#include "framework/services/Pending.h"

namespace Kestro::Services {

class Prompt {
 public:
  static constexpr const char* bootKey = "Kestro.Services.Prompt";
  struct Slots {
    std::function<Pending<std::string>(const std::string& title, const std::string& message,
                                       const std::string& placeholder)>
        show;
  };
  static Slots& slots();

  // Class initialiser: routes the runtime's OnPromptResponse messages to OnResponse.
  static void Initialize();

  // Forgets the previous answer, then asks; none while the slot is empty.
  static std::optional<Pending<std::string>> Show(const std::string& title, const std::string& message,
                                                  const std::string& placeholder);
  static void OnResponse(const std::string& text);

  static bool IsResponded();
  static const std::string& GetResponse();
};

}  // namespace Kestro::Services
