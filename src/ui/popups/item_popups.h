// The player's collection of items, and the close look at one of them.
#pragma once

#include <string>
#include <vector>

#include "ecs/meta.h"
#include "framework/ui/ui_frame.h"
#include "ui/kit/ui_views.h"

class ItemPopup : public UIPopup<ItemPopupPropertoes> {
 public:
  static void Describe(Description<ItemPopup>& d);

 private:
  void OnBeforeAppear() override;

  // Taken from the properties at each appearance; itemEntity is looked up by it.
  std::string itemId;
  MetaEntityRef itemEntity;
};

class ItemsPopup : public UIPopup<>, public IMetaAnyLevelListener, public IMetaAnyLockedRemovedListener {
 public:
  static void Describe(Description<ItemsPopup>& d);

  // The entity and its new level are ignored, since the whole list is rebuilt.
  void OnAnyLevel(MetaEntity&, int) override { UpdateContent(); }
  void OnAnyLockedRemoved(MetaEntity&) override { UpdateContent(); }

 private:
  void OnBeforeAppear() override;
  void OnAfterDisappear() override;
  void UpdateContent();

  // Set from the first appearance until the popup has disappeared. While it is set, the two
  // callbacks above are registered.
  MetaEntityRef metaListener;
  std::vector<MetaEntityRef> items;
  int totalItemCount = 0;
  int discoveredItemCount = 0;
};
