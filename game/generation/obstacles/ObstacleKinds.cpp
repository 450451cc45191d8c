/*
 * Expands the kind list a second time, giving each class declared in the header its type
 * information, an empty Reflect and a registrar object.
 */
#include "game/generation/obstacles/ObstacleKinds.h"

namespace Kestro::Application::Generation {

// The registered name is built from the class name, so Axe becomes
// "Kestro.Application.Generation.Axe" and renaming a kind changes it too. Pasting Name into the
// registrar's identifier keeps the objects distinct within one namespace.
#define KESTRO_DETAIL_DEFINE_KIND(Name, Base)                                                               \
  const ::Engine::TypeInfo& Name::StaticType() {                                                            \
    static const ::Engine::TypeInfo* info = ::Engine::DefineType<Name, Base>("Kestro.Application.Generation." #Name); \
    return *info;                                                                                           \
  }                                                                                                         \
  void Name::Reflect(::Engine::TypeBuilder<Name>&) {}                                                       \
  namespace {                                                                                               \
  const ::Engine::TypeRegistrar<Name> kindRegistrar_##Name;                                                 \
  }
KESTRO_OBSTACLE_KINDS(KESTRO_DETAIL_DEFINE_KIND)
#undef KESTRO_DETAIL_DEFINE_KIND

}  // namespace Kestro::Application::Generation
