#pragma once
// Internal: where the physics library's memory comes from.
#include <cstdint>

namespace Engine::Physics::detail {

// Every block the physics library asks for (bodies, shapes, broadphase nodes, pair and contact
// arrays) comes from pools kept by block size. Pooled track pieces, dropped poles and scattered
// body parts leave and rejoin the world all race long; the memory they give back serves the next
// one, so a warm race asks the system for nothing. Installed before main (see BulletMemory.cpp).
struct BulletMemoryCounts {
  std::int64_t requests = 0;    // blocks the library asked for
  std::int64_t fromSystem = 0;  // of those, the ones the pools had to fetch from operator new
};
BulletMemoryCounts BulletMemory();

}  // namespace Engine::Physics::detail
