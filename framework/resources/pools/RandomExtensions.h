#pragma once
// Picking random elements and shuffling collections with the run's generator (the world's Random:
// integer ranges exclude their upper end). The forms without a generator use the current world's.
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Kestro::Extensions {

// The current world's generator; an error when there is no world.
Engine::Random& WorldRandom();

namespace detail {
inline std::size_t Draw(Engine::Random& random, std::size_t count) {
  if (count == 0) throw std::out_of_range("Cannot pick a random element of an empty collection");
  return static_cast<std::size_t>(random.Range(0, static_cast<int>(count)));
}
}  // namespace detail

// The element at a uniformly drawn index; std::out_of_range when empty.
template <class T, class A>
T& Random(std::vector<T, A>& list, Engine::Random& random) {
  return list[detail::Draw(random, list.size())];
}
template <class T, class A>
const T& Random(const std::vector<T, A>& list, Engine::Random& random) {
  return list[detail::Draw(random, list.size())];
}
template <class T, std::size_t N>
T& Random(std::array<T, N>& array, Engine::Random& random) {
  return array[detail::Draw(random, N)];
}
// Any other sequence: counted, then walked to the drawn element.
template <class Sequence>
auto Random(const Sequence& sequence, Engine::Random& random) -> decltype(*std::begin(sequence)) {
  const auto count = static_cast<std::size_t>(std::distance(std::begin(sequence), std::end(sequence)));
  auto it = std::begin(sequence);
  std::advance(it, static_cast<std::ptrdiff_t>(detail::Draw(random, count)));
  return *it;
}
template <class Collection>
decltype(auto) Random(Collection& collection) {
  return Random(collection, WorldRandom());
}

// In place: for i from the last index down to 1 a j drawn from 0..i-1 (never i) is swapped with
// it. The result is a single cycle, so no element keeps its place.
template <class Collection>
void Shuffle(Collection& collection, Engine::Random& random) {
  for (std::size_t i = std::size(collection); i-- > 1;) {
    const auto j = static_cast<std::size_t>(random.Range(0, static_cast<int>(i)));
    using std::swap;
    swap(collection[i], collection[j]);
  }
}
template <class Collection>
void Shuffle(Collection& collection) {
  Shuffle(collection, WorldRandom());
}

// A new list of the sequence's elements ordered by a key drawn for each from a new generator
// (seeded from `random`, so a seeded run repeats).
template <class Sequence>
auto Shuffled(const Sequence& sequence, Engine::Random& random) {
  using Element = std::remove_cvref_t<decltype(*std::begin(sequence))>;
  std::mt19937 generator(random.NextUInt());
  std::vector<std::pair<std::uint32_t, Element>> keyed;
  for (const auto& e : sequence) keyed.emplace_back(static_cast<std::uint32_t>(generator()), e);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Element> out;
  out.reserve(keyed.size());
  for (auto& k : keyed) out.push_back(std::move(k.second));
  return out;
}
template <class Sequence>
auto Shuffled(const Sequence& sequence) {
  return Shuffled(sequence, WorldRandom());
}

}  // namespace Kestro::Extensions
