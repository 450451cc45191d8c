/*
 * Registers the popup base without fields and defines its pure virtual destructor, which derived
 * destructors still call.
 */
#include "game/ui/popups/Popup.h"

namespace Kestro::Application::Popups {
KESTRO_TYPE(Popup, "Kestro.Application.Popups.Popup", Kestro::Entities::Popup)
void Popup::Reflect(Engine::TypeBuilder<Popup>&) {}
Popup::~Popup() = default;
}  // namespace Kestro::Application::Popups
