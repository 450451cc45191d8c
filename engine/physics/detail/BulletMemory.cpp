#include "engine/physics/detail/BulletMemory.h"

#include <atomic>
#include <cstddef>
#include <memory_resource>

#include <LinearMath/btAlignedAllocator.h>

namespace Engine::Physics::detail {
namespace {

std::atomic<std::int64_t> requests{0};
std::atomic<std::int64_t> fromSystem{0};

// What the pools take from the system, counted.
class CountingUpstream final : public std::pmr::memory_resource {
  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    fromSystem.fetch_add(1, std::memory_order_relaxed);
    return std::pmr::new_delete_resource()->allocate(bytes, alignment);
  }
  void do_deallocate(void* p, std::size_t bytes, std::size_t alignment) override {
    std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
  }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};

// Never destroyed: Bullet objects held by statics may be freed during exit.
std::pmr::memory_resource& Pools() {
  static auto* upstream = new CountingUpstream();
  static auto* pools = [] {
    std::pmr::pool_options options;
    options.largest_required_pool_block = 256 * 1024;  // Bullet's pair and manifold arrays stay pooled
    return new std::pmr::synchronized_pool_resource(options, upstream);
  }();
  return *pools;
}

// Bullet's free gets no size: each block starts with a header that keeps it (16 bytes, so what
// follows keeps the alignment Bullet expects from malloc).
constexpr std::size_t kHeader = 16;

void* Allocate(std::size_t size) {
  requests.fetch_add(1, std::memory_order_relaxed);
  auto* block = static_cast<std::byte*>(Pools().allocate(size + kHeader, kHeader));
  *reinterpret_cast<std::size_t*>(block) = size;
  return block + kHeader;
}

void Free(void* p) {
  if (!p) return;
  std::byte* block = static_cast<std::byte*>(p) - kHeader;
  Pools().deallocate(block, *reinterpret_cast<std::size_t*>(block) + kHeader, kHeader);
}

// Before main, so no block of the library predates the pools (one from malloc would come back here).
[[maybe_unused]] const bool installed = [] {
  btAlignedAllocSetCustom(Allocate, Free);
  return true;
}();

}  // namespace

BulletMemoryCounts BulletMemory() { return {requests.load(), fromSystem.load()}; }

}  // namespace Engine::Physics::detail
