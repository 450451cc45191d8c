#pragma once
// The skeleton node's own small event registry: one event, raised with the text of every named
// event the skeleton runtime reports (the rating popup's stars follow "Press"). The event lives
// in the running Runtime, so each run starts with no subscribers.
#include <string>

#include "framework/core/Event.h"

namespace Kestro::Entities {

class SkeletonEvents {
 public:
  static Event<std::string>& SkeletonEvent();
};

}  // namespace Kestro::Entities
