#pragma once
// The framework's error family. Failures of the framework are programming errors and carry fixed
// English messages.
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kestro::Exceptions {

class Exception : public std::runtime_error {
 public:
  Exception() : std::runtime_error("") {}
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// "This method is not supported." followed by the dependencies that would provide it.
class NotSupportedDependency : public Exception {
 public:
  explicit NotSupportedDependency(const std::vector<std::string>& dependencies);
  static std::string MakeMessage(const std::vector<std::string>& dependencies);
};

class NotSupportedNativeDependency : public NotSupportedDependency {
 public:
  NotSupportedNativeDependency();
};

class NotSupportedPublisherDependency : public NotSupportedDependency {
 public:
  NotSupportedPublisherDependency();
};

}  // namespace Kestro::Exceptions
