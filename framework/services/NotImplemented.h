#pragma once
// A call the framework declares but does not provide on this platform.
#include "framework/core/Exceptions.h"

namespace Kestro::Services {

class NotImplementedError : public Exceptions::Exception {
 public:
  NotImplementedError() : Exceptions::Exception("The method or operation is not implemented.") {}
};

}  // namespace Kestro::Services
