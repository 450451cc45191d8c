#pragma once
// Screens, popups and a panel of a small test interface, the user-interface machine that knows
// them, and a runtime whose world has a canvas with one object per presentation.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "framework/core/BaseGlobalStateMachine.h"
#include "framework/core/Runtime.h"
#include "framework/scene/presentation/Panel.h"
#include "framework/scene/presentation/Popup.h"
#include "framework/scene/presentation/Screen.h"
#include "framework/scene/ui/Button.h"
#include "framework/scene/uistate/BaseUIStateMachine.h"
#include "engine/ui/Image.h"

namespace Kestro::Testing {

// Counts how often it was asked to show (every Show asks first).
template <class Base>
class Counted : public Base {
 public:
  int showRequests = 0;
  int disposeHooks = 0;
  bool IsShowAvailable() override {
    ++showRequests;
    return Base::IsShowAvailable();
  }
  void OnDispose() override {
    ++disposeHooks;
    Base::OnDispose();
  }
};

class UiMenu : public Counted<Entities::Screen> {
  KESTRO_REFLECTED(UiMenu)
};
class UiStore : public Counted<Entities::Screen> {
  KESTRO_REFLECTED(UiStore)
};
class UiGame : public Counted<Entities::Screen> {
  KESTRO_REFLECTED(UiGame)
};
class UiSettings : public Counted<Entities::Popup> {
  KESTRO_REFLECTED(UiSettings)
};
class UiRate : public Counted<Entities::Popup> {
  KESTRO_REFLECTED(UiRate)
};
// Data files: UiCoinsPanel-UiMenu-null, UiCoinsPanel-UiStore-null, UiCoinsPanel-UiGame-UiRate.
class UiCoinsPanel : public Counted<Entities::Panel> {
  KESTRO_REFLECTED(UiCoinsPanel)
};

class PresentationUIMachine : public Entities::BaseUIStateMachine {
 public:
  // The store's own state: closing it goes to the game screen.
  class UiStore : public UIState {
   public:
    bool constructed = false;
    void SetUp() override { constructed = name == "UiStore" && machine != nullptr; }
    void CloseState() override { static_cast<StateMachineCore*>(machine)->SwitchToState("UiGame"); }
  };
  // Remembers the state it was entered from.
  class UiRate : public UIState {
   public:
    State* lastPrevious = nullptr;
    void OnEnter(State* previous) override {
      lastPrevious = previous;
      UIState::OnEnter(previous);
    }
  };

  static const StateTable& Table();
  PresentationUIMachine() : BaseUIStateMachine("PresentationUIMachine", &Table()) {}
};

struct PresentationWorld {
  Runtime runtime;
  BaseGlobalStateMachine global{"PresentationGlobalMachine", nullptr};
  PresentationUIMachine machine;
  std::vector<std::string> notes;  // "changing A/B", "updated A/B"
  UiMenu* menu = nullptr;
  UiStore* store = nullptr;
  UiGame* game = nullptr;
  UiSettings* settings = nullptr;
  UiRate* rate = nullptr;

  PresentationWorld();
  Engine::World& world() { return runtime.world(); }
  // A presentation of type T on a new layout-rectangle object under the canvas.
  template <class T>
  T& Make(const std::string& name) {
    T& presentation = MakeObject(name).template AddComponent<T>();
    presentation.Subscribe();
    return presentation;
  }
  Engine::Object& MakeObject(const std::string& name);
  // A button with an image, 200 x 200 units at (x, y) of its parent (the canvas when none).
  template <class B = Entities::Button>
  B& MakeButton(Engine::Transform* parent, const std::string& name, float x = 0, float y = 0) {
    auto& o = MakeRect(parent, name, x, y);
    B& button = o.template AddComponent<B>();
    button.targetGraphic = o.template GetComponent<Engine::UI::Image>();
    return button;
  }
  Entities::Button& MakeButton(Entities::Node& parent, const std::string& name, float x = 0, float y = 0) {
    return MakeButton<>(&parent.transform(), name, x, y);
  }
  // A 200 x 200 layout rectangle with a white image.
  Engine::Object& MakeRect(Engine::Transform* parent, const std::string& name, float x, float y);
  void Frames(int count) { runtime.RunFrames(count); }
  // Frames until the given seconds have passed (one frame is 1/60 s).
  void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

 private:
  void OnChanging(const std::string& screen, const std::string& popup) { notes.push_back("changing " + screen + "/" + popup); }
  void OnUpdated(const std::string& screen, const std::string& popup) { notes.push_back("updated " + screen + "/" + popup); }
  Engine::Transform* canvas_ = nullptr;
};

}  // namespace Kestro::Testing
