/*
 * Builds the messages of the unsupported-dependency errors; the two fixed variants only supply
 * their own names.
 */
#include "framework/core/Exceptions.h"

namespace Kestro::Exceptions {

std::string NotSupportedDependency::MakeMessage(const std::vector<std::string>& dependencies) {
  std::string message = "This method is not supported.\nConsider to add one of the following dependencies:\n";
  // The newline comes before each name, which leaves a blank line under the heading and no
  // trailing newline after the last name.
  for (const auto& d : dependencies) message += "\n" + d;
  return message;
}

NotSupportedDependency::NotSupportedDependency(const std::vector<std::string>& dependencies)
    : Exception(MakeMessage(dependencies)) {}

NotSupportedNativeDependency::NotSupportedNativeDependency()
    : NotSupportedDependency({"@kestro-ios", "@kestro-android"}) {}

NotSupportedPublisherDependency::NotSupportedPublisherDependency()
    : NotSupportedDependency({"@kestro", "@vantico", "@lumetra"}) {}

}  // namespace Kestro::Exceptions
