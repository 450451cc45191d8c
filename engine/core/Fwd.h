#pragma once
// Forward declarations of the engine core.

namespace Engine {
class Object;
class Component;
class Behaviour;
class Transform;
class World;
class Subsystem;
class Input;
class Log;
class Random;
struct Time;
struct TypeInfo;
struct FieldInfo;
struct MethodInfo;
struct ValueType;
class TypeRegistry;
}  // namespace Engine

namespace Engine::Physics {
class Collider;
struct Collision;
}  // namespace Engine::Physics
