#pragma once
// The game's sound director. It listens to game and framework events and plays, for each, a sound
// of the game's sound settings ("settings.sound"): a runner's sounds from a player or a bot
// variant list, re-parented to the runner so they follow it; one-off interface and obstacle cues;
// the long-lived loops of the player's footsteps and of saws, teslas, lasers and the helicopter.
// Every gameplay sound goes through one mixer group whose "volumeGameFX" parameter (decibels) is
// faded up for the race and down outside it, so the race is silent outside the Game state.
#include <cstddef>
#include <vector>

#include "engine/core/Fwd.h"
#include "framework/resources/audio/AudioNode.h"
#include "framework/resources/audio/Reference.h"
#include "game/core/Fwd.h"

namespace Kestro::Application::Settings {
class Sound;
}

namespace Kestro::Application::Managers {

class SoundManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.SoundManager";
  static constexpr const char* gameplayVolumeKey = "volumeGameFX";
  // The id of the gameplay volume's fade; a new fade replaces the one in progress.
  static constexpr const char* gameplayVolumeTweenId = "SoundManager.volumeGameFX";

  // Which variant list a runner's sound comes from.
  enum class Runner { None, Player, Bot };

  // A pair of variant lists for one runner sound.
  struct CharacterReference {
    std::vector<Kestro::Audio::Reference> player;
    std::vector<Kestro::Audio::Reference> bot;

    // A uniformly random element of the runner's list; an empty reference (no clip, nothing
    // audible) for an empty list or no runner.
    Kestro::Audio::Reference GetRandomReference(Runner runner) const;
    Kestro::Audio::Reference GetRandomReference(const Entities::Character* character) const;

    KESTRO_RECORD(CharacterReference)
  };

  // Which variant pair a contact with an obstacle plays: the first row of the contact table whose
  // class the obstacle is (or derives from), by class name.
  enum class Contact { Body, Pole };
  using CharacterReferenceField = CharacterReference Settings::Sound::*;
  static CharacterReferenceField ContactSound(const Engine::TypeInfo* obstacleType, Contact contact);

  SoundManager() = delete;

  // The class initialiser: subscribes to every event with a sound; never unsubscribes.
  static void Initialize();

  static Settings::Sound& settings();
  static Runner RunnerOf(const Entities::Character* character);
  // By the runner's class: the player's class or one below it, a class named Bot or one below it
  // (the rivals), else neither.
  static Runner RunnerOf(const Engine::TypeInfo* runnerType);

  // The player's running loop now playing, or none; the saw loops now playing.
  static Kestro::Audio::Entities::Node* footstepTexture();
  static std::size_t sawTexturesCount();
  static Kestro::Audio::Entities::Node* sawTexture(const Kestro::Entities::Node* saw);

  // The gameplay volume: animated, a fade from the mixer's current value over the settings'
  // duration; else set at the tweening library's next update.
  static void EnableGameplayVolume(bool animation);
  static void DisableGameplayVolume(bool animation);
};

}  // namespace Kestro::Application::Managers
