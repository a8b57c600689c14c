#include "dungeon/input/abstract_input_system.h"

#include "ecs/input.h"

AbstractInputSystem::AbstractInputSystem(Contexts& contexts) : inputContext(contexts.input) {}

void AbstractInputSystem::Initialize() {
  collector = inputContext.CreateCollector(InputMatcher::AnyOf(InputMatcher::InputDown, InputMatcher::InputUpdate,
                                                               InputMatcher::InputUp, InputMatcher::InputPinch));
  OnInitialize();
}

void AbstractInputSystem::Execute() {
  if (!collector.empty()) {
    for (InputEntity& input : collector.Snapshot()) Dispatch(input);
    // Only once every handler has run: after a failure the step's cleanup is skipped and its touches stay,
    // so the next step hands them over again.
    collector.Clear();
  }
  OnExecute();
}

void AbstractInputSystem::TearDown() { collector.Deactivate(); }

void AbstractInputSystem::Dispatch(InputEntity& input) {
  if (input.hasInputPinch()) {
    OnPinch(input);
  } else if (input.isInputDown()) {
    OnDown(input);
  } else if (input.isInputUpdate()) {
    OnUpdate(input);
  } else if (input.isInputUp()) {
    OnUp(input);
  }
}
