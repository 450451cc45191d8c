#pragma once
// A presentation that shows itself exactly in the (screen, popup) combinations its data files
// name: files in "Templates/UI/Panels/data" called "<PanelClass>-<Screen>-<Popup>" ("null" for
// no popup). It follows the user-interface machine's stateChanging and stateUpdated.
#include <string>

#include "framework/scene/presentation/PanelStates.h"
#include "framework/scene/presentation/Presentation.h"

namespace Kestro::Entities {

class BaseUIStateMachine;

class Panel : public Presentation {
  KESTRO_REFLECTED(Panel)

 public:
  static constexpr const char* dataFilesPath = "Templates/UI/Panels/data";

  PanelStateSet states;

  void Awake() override;
  void Subscribe() override;
  void Unsubscribe() override;
  void OnDestroy() override;

  virtual void OnStateChanging(const std::string& screen, const std::string& popup);
  virtual void OnStateUpdated(const std::string& screen, const std::string& popup);
  virtual void ProceedStateChange(const std::string& screen, const std::string& popup);
  virtual bool IsStateChangeProceedNeeded() { return true; }
  virtual bool IsShowAvailableWithStates(const std::string& screen, const std::string& popup);
  // With the machine's current screen and no popup.
  virtual bool IsShowAvailableWithStates();

 protected:
  // Reads the combinations of this panel's class from the data folder's file names.
  void CollectStates();

 private:
  void LeaveMachine();
  BaseUIStateMachine* subscribedMachine_ = nullptr;
};

}  // namespace Kestro::Entities
