/*
 * Registers the host's scene, physics, drawing, animation and widget components with the registry
 * that the caller passes in, and keeps no state of its own.
 */
#include "host/animation/animator.h"
#include "host/animation/clip_player.h"
#include "host/draw/camera.h"
#include "host/draw/costume.h"
#include "host/draw/particles.h"
#include "host/draw/sprite_by_cell.h"
#include "host/draw/sprite_renderer.h"
#include "host/physics/physics.h"
#include "host/scene/component_registry.h"
#include "host/widgets/canvas.h"
#include "host/widgets/label.h"
#include "host/widgets/position_constraint.h"
#include "host/widgets/scroll_view.h"
#include "host/widgets/text_input.h"

void RegisterHostComponents(ComponentRegistry& registry) {
  // The types are given as template arguments, so a component added to one of these lists also
  // needs an include above that declares it.
  registry.Add<SceneComponent>();
  registry.Add<PhysicsBody, CircleCollider, BoxCollider>();
  registry.Add<Camera, SpriteRenderer, SpriteByCell, WorldText, SortingGroup, ParticleEmitter, Trail, Costume>();
  registry.Add<ClipPlayer, Animator>();
  registry.Add<UIRect, Canvas, Raycaster, CanvasGroup, Mask, Image, RawImage, Label, PositionConstraint>();
  registry.Add<Button, Toggle, Slider, TextInput, ScrollView, PageView>();
  registry.Add<RowLayout, ColumnLayout, GridLayout, LayoutItem, FitToContent>();
}
