/*
 * Pins the text carried by the exceptions for a missing dependency, and checks that validation
 * accepts a callable without running it. The native and publisher messages share the same two
 * lines and blank line, then list their providers one per line with no newline after the last.
 */
#include "framework/core/Exceptions.h"

#include <gtest/gtest.h>

#include "framework/core/DependenciesManager.h"

namespace Kestro::Exceptions {
namespace {

TEST(Exceptions, MissingDependenciesNameTheirProvidersOnePerLine) {
  EXPECT_STREQ(NotSupportedNativeDependency().what(),
               "This method is not supported.\nConsider to add one of the following dependencies:\n\n"
               "@kestro-ios\n@kestro-android");
  EXPECT_STREQ(NotSupportedPublisherDependency().what(),
               "This method is not supported.\nConsider to add one of the following dependencies:\n\n"
               "@kestro\n@vantico\n@lumetra");
  // Binding to a const reference keeps the temporary alive until the test ends, so the cast below
  // inspects a live object.
  const Exception& base = NotSupportedNativeDependency();
  EXPECT_NE(dynamic_cast<const NotSupportedDependency*>(&base), nullptr);
  EXPECT_STREQ(Exception().what(), "");
}

TEST(Exceptions, EveryDependencyIsAccepted) {
  int called = 0;
  auto implementation = [&called] { ++called; };
  EXPECT_NO_THROW(Managers::DependenciesManager::ValidateDependency<NotSupportedNativeDependency>(implementation));
  EXPECT_EQ(called, 0);  // validation never calls it
}

}  // namespace
}  // namespace Kestro::Exceptions
