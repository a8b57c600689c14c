// Three small companions of the frames: a queue that shows popups one at a time, anchor points found
// by id, and a widget that raises authored events as its frame comes and goes.
#pragma once

#include <deque>
#include <string>

#include "framework/ui/ui_frame.h"
#include "framework/ui/ui_layers.h"
#include "framework/ui/ui_manager.h"
#include "host/scene/authored_event.h"

class UIRect;

// Shows popups one after another, each when the one before it has closed. It follows the popup layer
// from Start to Stop.
class PopupSequence : public Tracked {
 public:
  struct Data {
    std::string popupId;
    PropertiesUpdate propertiesUpdate;
  };

  void Start();
  void Stop();
  // An idle sequence shows it within the call.
  void Push(std::string popupId, PropertiesUpdate propertiesUpdate = {});

 private:
  void EnqueueNext();
  void OnPopupClosed(UIPopupLayer& sender, const PopupEventArgs& args);

  std::deque<Data> popups;
  std::string currentPopupId;
};

class UIPopupQueueModule : public UIModule {
 public:
  void Initialize() override { sequence.Start(); }
  void Destroy() override { sequence.Stop(); }
  // Opens the popup once those pushed before it have closed.
  void Push(std::string popupId, PropertiesUpdate propertiesUpdate = {}) {
    sequence.Push(std::move(popupId), std::move(propertiesUpdate));
  }

 private:
  PopupSequence sequence;
};

class UITarget : public SceneComponent {
 public:
  static void Describe(Description<UITarget>& d);

  const std::string& GetId() const { return id; }
  // The anchor is still found under its old id as well.
  void SetId(std::string newId);

 private:
  std::string id;
};

class UITargetModule : public UIModule {
 public:
  static void Describe(Description<UITargetModule>& d);

  void Initialize() override;
  void Destroy() override {}
  Ref<SceneObject> GetTransform(const std::string& id) const;
  void SetTarget(const std::string& id, SceneObject& transform) { targetDict[id] = transform; }

 private:
  Ref<SceneObject> targetRoot;
  Ref<Camera> uiCamera;
  Ref<UIRect> targetRootRect;
  OrderedMap<std::string, Ref<SceneObject>> targetDict;
};

class UIEventWidget : public SceneComponent, public IUIWidget {
 public:
  static void Describe(Description<UIEventWidget>& d);

  void OnBeforeAppear(UIBase&, IUIProperties*) override { onBeforeAppear.Invoke(); }
  void OnAfterAppear(UIBase&, IUIProperties*) override { onAfterAppear.Invoke(); }
  void OnBeforeDisappear(UIBase&, IUIProperties*) override { onBeforeDisappear.Invoke(); }
  void OnAfterDisappear(UIBase&, IUIProperties*) override { onAfterDisappear.Invoke(); }
  void Validate(std::vector<std::string>& problems) const override;

 private:
  AuthoredEvent onBeforeAppear;
  AuthoredEvent onAfterAppear;
  AuthoredEvent onBeforeDisappear;
  AuthoredEvent onAfterDisappear;
};
