/*
 * Registers the game's screen and popup bases under their full names, each with its framework
 * parent and no reflected fields.
 */
#include "game/flow/Screen.h"

namespace Kestro::Application::Screens {
KESTRO_TYPE(Screen, "Kestro.Application.Screens.Screen", Kestro::Entities::Screen)
void Screen::Reflect(Engine::TypeBuilder<Screen>&) {}
// Pure in the header yet defined here, because derived destructors call it.
Screen::~Screen() = default;
}  // namespace Kestro::Application::Screens

namespace Kestro::Application::Popups {
KESTRO_TYPE(Popup, "Kestro.Application.Popups.Popup", Kestro::Entities::Popup)
void Popup::Reflect(Engine::TypeBuilder<Popup>&) {}
Popup::~Popup() = default;
}  // namespace Kestro::Application::Popups
