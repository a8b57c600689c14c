// The base of the systems that read touches. Each of them sees every input entity of a step, in the
// order the touches came, and hands it to exactly one handler.
#pragma once

#include "ecs/fwd.h"

class AbstractInputSystem : public System {
 public:
  void Initialize() final;
  void Execute() final;
  void TearDown() final;

 protected:
  explicit AbstractInputSystem(Contexts& contexts);

  virtual void OnInitialize() {}
  virtual void OnDown(InputEntity&) {}
  virtual void OnUpdate(InputEntity&) {}
  virtual void OnUp(InputEntity&) {}
  virtual void OnPinch(InputEntity&) {}
  // After the handlers, and in steps without input too.
  virtual void OnExecute() {}

 private:
  void Dispatch(InputEntity& input);

  InputContext& inputContext;
  InputCollector collector;
};
