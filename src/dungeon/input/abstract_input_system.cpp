#include "dungeon/input/abstract_input_system.h"

#include "ecs/input.h"

AbstractInputSystem::AbstractInputSystem(Contexts& contexts) : inputContext(contexts.input) {}

void AbstractInputSystem::Initialize() {
  collector = inputContext.CreateCollector(InputMatcher::AnyOf(InputMatcher::InputDown, InputMatcher::InputUpdate,
                                                               InputMatcher::InputUp, InputMatcher::InputPinch));
  OnInitialize();
}

void AbstractInputSystem::Execute() {
  for (InputEntity& input : collector.Take()) Dispatch(input);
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
