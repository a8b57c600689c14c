/*
 * Puts sprites into slots through the reflected "sprite" member, so no component class is named.
 * The setters look a name up in the tables and hand each slot and sprite to `Fill`, which searches
 * the figure again at every call. `Validate` walks the same tables and collects problems where the
 * setters would throw.
 */
#include "host/draw/costume.h"

#include <fmt/format.h>

namespace {

// A property wins over a field of the same name. Null when the type has neither.
const Member* SpriteMember(const SceneComponent& component) {
  const Member* property = component.GetType().Find(Member::Kind::Property, "sprite");
  return property ? property : component.GetType().Find(Member::Kind::Field, "sprite");
}

// Null means either no such object or no component on it with a sprite, so callers report both
// alike.
SceneComponent* FindSlot(const SceneObject& figure, const std::string& slotName) {
  const SceneObject* slot = figure.FindDescendant(slotName);
  if (!slot) return nullptr;
  for (const auto& component : slot->Components()) {
    if (SpriteMember(*component)) return component.get();
  }
  return nullptr;
}

template <class Map>
const auto& Named(const Map& map, const std::string& name, const char* kind) {
  if (!map.count(name)) throw std::invalid_argument(fmt::format("There is no {} \"{}\"", kind, name));
  return map.at(name);
}

}  // namespace

void Costume::Describe(Description<Costume>& d) {
  d.Base<SceneComponent>();
  d.Field("skin", &Costume::skin);
  d.Field("skins", &Costume::skins);
  d.Field("attachments", &Costume::attachments);
}

void Costume::SetSkin(const std::string& skinName) {
  // The name is stored last: if `Fill` throws at the third slot, the first two already wear the
  // new sprites and `skin` keeps the old name.
  for (const auto& [slotName, sprite] : Named(skins, skinName, "skin")) Fill(slotName, sprite);
  skin = skinName;
}

void Costume::SetAttachment(const std::string& slotName, const std::string& attachmentName) {
  // The slot must be listed in `attachments` even when it is only being emptied.
  const Sprites& choices = Named(attachments, slotName, "slot");
  Fill(slotName, attachmentName.empty() ? SpriteRef() : Named(choices, attachmentName, "attachment"));
}

void Costume::Validate(std::vector<std::string>& problems) const {
  const auto check = [&](const std::string& slotName, const SpriteRef& sprite) {
    if (!FindSlot(Object(), slotName)) problems.push_back(fmt::format("There is no slot \"{}\"", slotName));
    sprite.Validate(problems);
  };
  for (const auto& [skinName, sprites] : skins) {
    for (const auto& [slotName, sprite] : sprites) check(slotName, sprite);
  }
  for (const auto& [slotName, sprites] : attachments) {
    for (const auto& [attachmentName, sprite] : sprites) check(slotName, sprite);
  }
}

void Costume::OnCreate() {
  if (!skin.empty()) SetSkin(skin);
}

void Costume::Fill(const std::string& slotName, const SpriteRef& sprite) {
  SceneComponent* slot = FindSlot(Object(), slotName);
  if (!slot) throw std::invalid_argument(fmt::format("There is no slot \"{}\"", slotName));
  SpriteMember(*slot)->Set(slot->Address(), Value(TypeOf<SpriteRef>(), std::make_shared<SpriteRef>(sprite)));
}
