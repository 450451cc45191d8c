/*
 * Gives states their default behaviour: entering or leaving one invokes its handler list, and
 * lists are looked up by name as pointers to members, usable on whichever state object is at hand.
 */
#include "framework/core/State.h"

#include "engine/core/World.h"
#include "framework/core/Runtime.h"

namespace Kestro {

void State::OnEnter(State* /*previousState*/) { enter.Invoke(); }
void State::OnExit(State* /*nextState*/) { exit.Invoke(); }

// Matching is case-sensitive, so callers lower-case the word first.
Action State::*State::FindHandlerList(std::string_view lowerCaseName) {
  if (lowerCaseName == "enter") return &State::enter;
  if (lowerCaseName == "exit") return &State::exit;
  if (lowerCaseName == "update") return &State::update;
  return nullptr;
}

namespace {
void WriteLog(const std::string& line) {
  // Without a current runtime the line is dropped.
  if (Runtime* runtime = Runtime::TryCurrent()) runtime->world().log().Info(line);
}
}  // namespace

void GlobalState::LogEnter(State* /*previousState*/) { WriteLog("<b>GLOBAL ENTER</b>: " + name); }
void GlobalState::LogExit(State* /*nextState*/) { WriteLog("<b>GLOBAL EXIT</b>: " + name); }

void UIState::CloseState() { machine->BackToPreviousState(); }

}  // namespace Kestro
