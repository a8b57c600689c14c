// Small components for the layout and presentation of screens and scene objects.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/ui/ui_frame.h"
#include "framework/utils/color_utils.h"
#include "host/scene/scene_object.h"

class Camera;
class Image;
class ScrollView;
class SpriteRenderer;
class UIRect;
struct Finger;

// Lifts all the sprites of an object by a base order, and puts them back.
class SortingOrderController : public SceneComponent {
 public:
  // Remembers the active sprites and their orders, the first time only.
  void InitSortingOrder();
  void SetSortingOrder(int baseSortingOrder);
  void ResetSortingOrder() { SetSortingOrder(0); }

 private:
  struct RendererInfo {
    Ref<SpriteRenderer> Renderer;
    int OriginalSortingOrder;
  };

  bool isInitialized = false;
  std::vector<RendererInfo> renderersInfo;
};

namespace SpriteExtensions {
void SetAlpha(SpriteRenderer& spriteRenderer, float alpha);
}

// Scrolls a list back to its start whenever its frame is about to appear.
class ResetScrollPosition : public SceneComponent, public IUIWidget {
 public:
  static void Describe(Description<ResetScrollPosition>& d);

  void OnBeforeAppear(UIBase& frame, IUIProperties* properties) override;

 private:
  Ref<ScrollView> scrollView;
};

struct AttachmentData {
  std::string slotName;
  std::vector<std::string> attachmentNames;
};
BOOST_DESCRIBE_STRUCT(AttachmentData, (), (slotName, attachmentNames))

// Dresses the Costume on its object at random. An empty list leaves that choice as it is.
class UISkinMixAndMatch : public SceneComponent {
 public:
  static void Describe(Description<UISkinMixAndMatch>& d);
  // With a seed the shared generator is left as it was. Throws for an empty list.
  static std::string RandomElement(const std::vector<std::string>& list, std::optional<int> seed);

  void Randomize();
  void SetSeed(std::optional<int> newSeed);

 private:
  void OnCreate() override { Randomize(); }

  std::vector<std::string> skins;
  std::vector<AttachmentData> attachments;
  std::optional<int> seed;
};

// Has the UI camera drawn right after the main camera.
class UICameraStack : public SceneComponent {
 public:
  static void Describe(Description<UICameraStack>& d);

 private:
  void OnStart() override;

  Ref<Camera> uiCamera;
};

// Lets authored events change an image.
class ImageUtility : public SceneComponent {
 public:
  static void Describe(Description<ImageUtility>& d);
  // White for a text that is too short or not hexadecimal.
  static ColorUtils::ByteColor HexToColor(const std::string& hex);

  void SetColor(const std::string& hex);
  // Back to normal blending.
  void ClearMaterial();

 private:
  Image& Target() const;

  Ref<Image> image;
};

class PauseGameOnCreate : public SceneComponent {
  void OnCreate() override;
};

class StartGameOnClick : public SceneComponent {
 public:
  static void Describe(Description<StartGameOnClick>& d);

  void OnButtonClick();
};

class IObjectView {
 public:
  virtual void Show() = 0;
  virtual void Return() = 0;

 protected:
  ~IObjectView() = default;
};

class ObjectViewController : public SceneComponent, public IObjectView {
 public:
  void Show() override { Object().SetActive(true); }
  void Return() override { Object().SetActive(false); }
};

// Stays open until the next touch, wherever that lands, or until another one opens.
class Tooltip : public SceneComponent {
 public:
  static void Describe(Description<Tooltip>& d);

  void Open();
  void Close();

 private:
  void OnFingerDown(const Finger&) { Close(); }
};

// Gives one rectangle the height of another, once the layouts have settled.
class VerticalSizeSetter : public SceneComponent {
 public:
  static void Describe(Description<VerticalSizeSetter>& d);

  Routine SetSize();

 private:
  Ref<UIRect> sourceRectTransform;
  Ref<UIRect> targetRectTransform;
};
