/*
 * Installs GameAnalytics first, so its handlers enter the shared analytics slots ahead of
 * Facebook's.
 */
#include "framework/services/DesktopAdapters.h"

#include "framework/services/Facebook.h"
#include "framework/services/GameAnalytics.h"

namespace Kestro::Dependencies {

void InstallDesktopAdapters() {
  GameAnalytics::Install();
  Facebook::Install();
}

}  // namespace Kestro::Dependencies
