/*
 * Holds the event in a slot of the current Runtime, so raisers and subscribers in one run share
 * it.
 */
#include "framework/services/skeleton/SkeletonEvents.h"

#include "framework/core/Runtime.h"

namespace Kestro::Entities {
namespace {

struct SkeletonEventsState {
  Event<std::string> skeletonEvent{"SkeletonEvent"};
};

}  // namespace

Event<std::string>& SkeletonEvents::SkeletonEvent() {
  return Runtime::Current().Slot<SkeletonEventsState>().skeletonEvent;
}

}  // namespace Kestro::Entities
