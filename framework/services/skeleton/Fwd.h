/*
 * Lets headers name the skeleton types without including their definitions.
 */
#pragma once

namespace Kestro::Entities {
class SkeletonNode;
class SkeletonEvents;
}  // namespace Kestro::Entities
