/*
 * Registers the screen and popup types, neither with template fields of its own; when either
 * starts, the base start runs first and the object is then linked to the user-interface state
 * machine.
 */
#include "framework/scene/presentation/Screen.h"

#include "framework/scene/presentation/Popup.h"
#include "framework/scene/uistate/BaseUIStateMachine.h"

namespace Kestro::Entities {

KESTRO_TYPE(Screen, "Kestro.Entities.Screen", Presentation)
void Screen::Reflect(Engine::TypeBuilder<Screen>&) {}

void Screen::Start() {
  Presentation::Start();
  BaseUIStateMachine::GetInstance().LinkToState(*this);
}

KESTRO_TYPE(Popup, "Kestro.Entities.Popup", Presentation)
void Popup::Reflect(Engine::TypeBuilder<Popup>&) {}

void Popup::Start() {
  Presentation::Start();
  BaseUIStateMachine::GetInstance().LinkToState(*this);
}

}  // namespace Kestro::Entities
