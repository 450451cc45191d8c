/*
 * Keeps an application settings asset subscribed to remote parameters between OnEnable and
 * OnDisable, and applies each delivery to the asset's own fields. The stored event pointer doubles
 * as the subscribed flag, which makes repeated calls to either method harmless.
 */
#include "framework/resources/settings/application/Application.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/DataError.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"

namespace Kestro::Settings::Application {

KESTRO_TYPE(Application, "Kestro.Settings.Application.Application", BaseSettings)
void Application::Reflect(Engine::TypeBuilder<Application>&) {}

// Drops a subscription that is still held, so the event keeps no subscriber pointing at a
// destroyed object; after an earlier OnDisable it does nothing.
Application::~Application() { Application::OnDisable(); }

void Application::OnEnable() {
  if (remoteParameters_) return;
  Event<std::string>& event = Events::RemoteParametersReceived();
  event = event + Subscriber<std::string>(this, &Application::OnRemoteParametersReceived);
  remoteParameters_ = &event;
}

// The event is the one subscribed to: the runtime's events outlive the settings assets it holds.
void Application::OnDisable() {
  if (!remoteParameters_) return;
  Event<std::string>& event = *remoteParameters_;
  // The subscriber is rebuilt from the same object and method as in OnEnable, which is how the
  // event finds the one to remove.
  event = event - Subscriber<std::string>(this, &Application::OnRemoteParametersReceived);
  remoteParameters_ = nullptr;
}

void Application::OnRemoteParametersReceived(const std::string& parameters) {
  Engine::Log& log = Runtime::Current().world().log();
  try {
    if (FromJsonOverwrite(parameters) == 0)
      log.Warning(fmt::format("Remote parameters name no field of {}; nothing changed", GetType().fullName));
  } catch (const Engine::IO::DataError& error) {
    log.Warning(fmt::format("Remote parameters ignored, nothing changed: {}", error.what()));
  }
}

}  // namespace Kestro::Settings::Application
