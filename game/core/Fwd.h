#pragma once
// Forward declarations of the game's classes. Event payloads and settings name these types without
// needing their headers.

namespace Kestro::Entities {
class Node;  // the framework's scene node
}  // namespace Kestro::Entities

namespace Kestro::Application {
class Events;
struct GameEvents;
class Callback;
}  // namespace Kestro::Application

namespace Kestro::Application::Entities {
class Character;
class Player;
class Bot;
}  // namespace Kestro::Application::Entities

namespace Kestro::Application::Generation {
class ObstacleBase;
}  // namespace Kestro::Application::Generation

namespace Kestro::Application::Managers {
class FormatManager;
class ItemsManager;
// A store cell; ItemsManager names it ItemsManager::ItemCell. It lives at namespace scope so that
// it can be declared here without the whole manager.
class ItemCell;
}  // namespace Kestro::Application::Managers

namespace Kestro::Application::Settings {
class Application;
struct GenerationDataOverload;
}  // namespace Kestro::Application::Settings
