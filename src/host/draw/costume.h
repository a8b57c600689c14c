// Dresses a figure made of sprites. A slot is an object below the figure, known by its name, with a
// component that has a "sprite". A skin fills several slots at once; an attachment fills one.
#pragma once

#include <string>

#include "base/collections.h"
#include "host/draw/sprite.h"
#include "host/scene/scene_object.h"

class Costume : public SceneComponent {
 public:
  using Sprites = OrderedMap<std::string, SpriteRef>;

  static void Describe(Description<Costume>& d);

  // Both throw when a name is unknown. An empty attachment name empties the slot.
  void SetSkin(const std::string& skinName);
  void SetAttachment(const std::string& slotName, const std::string& attachmentName);
  const std::string& Skin() const { return skin; }

  void Validate(std::vector<std::string>& problems) const override;

  // Sprites by skin and slot, and by slot and attachment.
  OrderedMap<std::string, Sprites> skins;
  OrderedMap<std::string, Sprites> attachments;

 protected:
  void OnCreate() override;

 private:
  void Fill(const std::string& slotName, const SpriteRef& sprite);

  std::string skin;
};
