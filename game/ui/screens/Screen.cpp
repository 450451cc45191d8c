/*
 * Registers the abstract screen base and defines its pure virtual destructor, which derived
 * destructors still call.
 */
#include "game/ui/screens/Screen.h"

namespace Kestro::Application::Screens {
KESTRO_TYPE(Screen, "Kestro.Application.Screens.Screen", Kestro::Entities::Screen)
void Screen::Reflect(Engine::TypeBuilder<Screen>&) {}
Screen::~Screen() = default;
}  // namespace Kestro::Application::Screens
