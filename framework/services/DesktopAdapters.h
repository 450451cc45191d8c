#pragma once
// What the desktop build loads with the application's code, before the Director boots: the two
// analytics adapters. (Advertising has no provider; the game services' desktop answers are the
// facade's defaults.) The application calls this once per runtime, right after making it.
namespace Kestro::Dependencies {

void InstallDesktopAdapters();

}  // namespace Kestro::Dependencies
