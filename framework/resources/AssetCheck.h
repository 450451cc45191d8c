#pragma once
// Reads every shipped data asset once at start-up, whether or not this run will use it, so a
// damaged file stops the game with its file, line and key before a player meets it: the physics
// table, the web and publisher settings, the sound recipes and the mixer (also in headless runs,
// which play no sound), the materials, meshes and sprites, and every template.
#include "engine/io/Fwd.h"

namespace Kestro::Managers {

// Needs the current Runtime, its world's layer names set and the settings loaded. Throws
// std::runtime_error (Engine::IO::DataError for the data readers) naming the broken file.
void CheckShippedAssets(const Engine::IO::Resources& resources);

}  // namespace Kestro::Managers
