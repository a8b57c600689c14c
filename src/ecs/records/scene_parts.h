// The things in the scene that game components point at. Most belong to the layers above and are
// only named here.
#pragma once

#include "base/vector.h"

class Camera;
class ContextUIObject;
class IObjectGridView;
class SceneComponent;
class ViewController;

// Drives the camera that renders the world.
class ICameraController {
 public:
  virtual void Init() = 0;
  // Between steps the camera glides to its new position; a jump shows it there in the very next frame.
  virtual void SetPosition(Vector3 position) = 0;
  virtual void JumpTo(Vector3 position) = 0;
  virtual void SetSize(float size) = 0;
  virtual ::Camera& Camera() const = 0;

 protected:
  ~ICameraController() = default;
};
