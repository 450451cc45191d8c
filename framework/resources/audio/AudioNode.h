#pragma once
// A pooled scene node with one sound source. A caller takes a node from the pool of its kind,
// plays a reference on it and forgets it: a one-shot node returns itself to its pool when the
// clip has played ("audio.singleLoopTween" waits the clip's length plus its delay); a looping one
// plays until stopped. Bind lets a caller keep a handle: the callback gets the node at once and
// none when the node is disposed.
#include <functional>

#include "engine/audio/Fwd.h"
#include "framework/resources/audio/Reference.h"
#include "framework/scene/Node.h"

namespace Kestro::Audio::Entities {

class Node : public Kestro::Entities::Node {
  KESTRO_REFLECTED(Node)

 public:
  static constexpr const char* singleLoopTweenName = "audio.singleLoopTween";
  using BindDelegate = std::function<void(Node*)>;

  // Room for the sequences one play makes, taken when the pool makes the node, not at its first play.
  Node() { sequences.reserve(4); }

  virtual Node& Play(const Reference& reference, float pitch, float volume, bool loop);
  virtual Node& Play(const Reference& reference, float pitch);  // its volume, no loop
  virtual Node& Play(const Reference& reference);               // its pitch and volume, no loop
  virtual void SetVolume(float volume);
  virtual void SetPitch(float pitch);
  // Loops (or not) and no longer returns to its pool when the clip ends.
  virtual void SetLoop(bool loop);
  virtual void Stop();  // back to its pool

  Node& Bind(BindDelegate bindDelegate);

  void OnDispose() override;
  // The source only; its sequences keep running, so a paused one-shot still goes back in time.
  void Pause() override;
  void Resume() override;

  const Reference& GetReference() const { return reference; }
  Engine::Audio::AudioSource* GetSource() const { return source; }

  Engine::Audio::AudioSource* source = nullptr;  // set in the template

 protected:
  Reference reference;
  BindDelegate currentBindDelegate;
};

}  // namespace Kestro::Audio::Entities
