/*
 * Opens the text dialog through the platform slot and keeps the latest answer in the current
 * Runtime. Initialize must run first, since it routes the runtime's prompt responses to
 * OnResponse, which fills the state that IsResponded and GetResponse read.
 */
#include "framework/services/device/Prompt.h"

#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"

namespace Kestro::Services {

namespace {
struct PromptState {
  bool isResponded = false;
  std::string response;
};
PromptState& State() { return Runtime::Current().Slot<PromptState>(); }
}  // namespace

Prompt::Slots& Prompt::slots() { return Runtime::Current().Slot<Slots>(); }

void Prompt::Initialize() { Runtime::Current().SetPromptResponseHandler(&Prompt::OnResponse); }

std::optional<Pending<std::string>> Prompt::Show(const std::string& title, const std::string& message,
                                                 const std::string& placeholder) {
  auto& state = State();
  // Cleared before the slot runs, so an answer that arrives during the call is kept.
  state.isResponded = false;
  state.response.clear();
  if (const auto& show = slots().show) return show(title, message, placeholder);
  return std::nullopt;
}

void Prompt::OnResponse(const std::string& text) {
  auto& state = State();
  // Set for empty text too, which tells an empty answer from none.
  state.isResponded = true;
  state.response = text;
}

bool Prompt::IsResponded() { return State().isResponded; }
// Refers to the stored text, which the next Show clears; copy it to keep it.
const std::string& Prompt::GetResponse() { return State().response; }

}  // namespace Kestro::Services

KESTRO_CLASS_INITIALISER(Kestro::Services::Prompt::bootKey, &Kestro::Services::Prompt::Initialize)
