/*
 * Plays a reference on the node's audio source and gives the node up through Dispose when the play
 * is over. The short Play overloads fill in values from the reference and call the full one, which
 * sets up the source, starts it at once or after the delay and, for a single play, arms a named
 * tween that disposes the node. SetLoop cancels that tween, and OnDispose clears the binding and
 * the source.
 */
#include "framework/resources/audio/AudioNode.h"

#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace Kestro::Audio::Entities {

KESTRO_TYPE(Node, "Kestro.Audio.Entities.Node", Kestro::Entities::Node)
void Node::Reflect(Engine::TypeBuilder<Node>& t) { t.field("source", &Node::source); }

Node& Node::Play(const Reference& played, float pitch, float volume, bool loop) {
  reference = played;
  if (source) {
    source->clip = reference.clip;
    source->volume = volume;
    source->pitch = pitch;
    source->loop = loop;
    source->spatialBlend = reference.spatial ? 1.0f : 0.0f;
    source->output = reference.output;
  }
  // Every play detaches the node and moves it to the origin, so a caller that wants it elsewhere
  // must place it after Play.
  SetParent(nullptr, false);
  SetPosition(0.0f, 0.0f, 0.0f);

  if (!reference.clip || !source) {
    // With nothing to play, the node is already disposed when the caller gets it back.
    Dispose();
    return *this;
  }
  const float delay = reference.delay;
  if (delay > 0.0f) {
    Sequence({Delay(delay, [this] {
      if (source) source->Play();
    })});
  } else {
    source->Play();
  }
  if (!loop) {
    // Both sequences start together, so the delay is added: a 2 second clip delayed by 0.5 is
    // disposed after 2.5 seconds.
    Sequence({Delay(reference.clip->length() + delay), Finish([this] { Dispose(); }), Name(singleLoopTweenName)});
  }
  return *this;
}

Node& Node::Play(const Reference& played, float pitch) { return Play(played, pitch, played.volume, false); }
Node& Node::Play(const Reference& played) { return Play(played, played.pitch, played.volume, false); }

void Node::SetVolume(float volume) {
  if (source) source->volume = volume;
}

void Node::SetPitch(float pitch) {
  if (source) source->pitch = pitch;
}

void Node::SetLoop(bool loop) {
  if (source) source->loop = loop;
  // The tween is stopped for false as well, so after any call here the caller has to end the node
  // with Stop.
  StopTween(singleLoopTweenName, false);
}

void Node::Stop() { Dispose(true); }

Node& Node::Bind(BindDelegate bindDelegate) {
  // A previous callback is replaced without being told; only the latest one hears of the disposal.
  currentBindDelegate = std::move(bindDelegate);
  if (currentBindDelegate) currentBindDelegate(this);
  return *this;
}

void Node::OnDispose() {
  Kestro::Entities::Node::OnDispose();
  // Forgotten before the call, so a callback that binds again keeps its new binding.
  if (auto bound = std::exchange(currentBindDelegate, nullptr)) bound(nullptr);
  if (source) {
    source->Stop();
    source->clip = nullptr;
  }
}

void Node::Pause() {
  if (source) source->Pause();
}

void Node::Resume() {
  if (source) source->UnPause();
}

}  // namespace Kestro::Audio::Entities
