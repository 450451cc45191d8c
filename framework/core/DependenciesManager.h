#pragma once
// The check point a service facade passes a plug-in's implementation through before calling it.
// E names the exception that stands for the missing dependency. Every implementation is accepted:
// the desktop build supplies all of them.
#include <type_traits>

#include "framework/core/Exceptions.h"

namespace Kestro::Managers {

class DependenciesManager {
 public:
  template <class E, class F>
  static void ValidateDependency(const F& /*implementation*/) {
    static_assert(std::is_base_of_v<Exceptions::NotSupportedDependency, E>,
                  "a dependency is validated against a NotSupportedDependency kind");
  }
};

}  // namespace Kestro::Managers
