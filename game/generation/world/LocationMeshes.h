#pragma once
// The rule that gives a location its track meshes: a model named with "loc_" and the location's
// index stands under the same name with "loc_0"; a model without "loc_" stands under its own name;
// the other locations' models are left out. Blocks therefore name meshes by their location-0 names.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kestro::Application::Generation {

// The name the model takes in location `index`'s table, or nothing when it belongs to another.
std::optional<std::string> LocationMeshName(std::string_view modelName, std::int32_t index);
// The model that supplies `name` (a location-0 name) in location `index`.
std::string ModelForLocation(std::string_view name, std::int32_t index);

}  // namespace Kestro::Application::Generation
