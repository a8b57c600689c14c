/*
 * Holds small components that work independently of one another, most of them driven by authored
 * fields and handlers that Describe registers by name. Two things are shared: currentTooltip,
 * through which opening one tooltip closes another, and the global time scale, which
 * PauseGameOnCreate sets to 0 and StartGameOnClick sets back to 1.
 */
#include "ui/kit/screen_utilities.h"

#include "base/math.h"
#include "base/process_state.h"
#include "base/text.h"
#include "framework/utils/random_utils.h"
#include "host/draw/camera.h"
#include "host/draw/costume.h"
#include "host/draw/sprite_renderer.h"
#include "host/input/input.h"
#include "host/time.h"
#include "host/widgets/image.h"
#include "host/widgets/scroll_view.h"
#include "host/widgets/ui_rect.h"

namespace {

ProcessStatic<Ref<Tooltip>> currentTooltip;

}  // namespace

void SortingOrderController::InitSortingOrder() {
  // A second pass would record orders that are already lifted as the original ones.
  if (std::exchange(isInitialized, true)) return;

  for (SpriteRenderer* renderer : Object().GetComponentsInChildren<SpriteRenderer>()) {
    renderersInfo.push_back({renderer, renderer->SortingOrder()});
  }
}

void SortingOrderController::SetSortingOrder(int baseSortingOrder) {
  // Adds to the remembered order, not the current one, so repeated calls don't pile up. Orders 2
  // and 5 become 102 and 105 for a base of 100, and a base of 0 restores them. Before
  // InitSortingOrder the list is empty and nothing changes.
  for (const RendererInfo& info : renderersInfo) {
    // A sprite may have been destroyed since it was remembered.
    if (info.Renderer) info.Renderer->SetSortingOrder(baseSortingOrder + info.OriginalSortingOrder);
  }
}

void SpriteExtensions::SetAlpha(SpriteRenderer& spriteRenderer, float alpha) { spriteRenderer.color.a = alpha; }

void ResetScrollPosition::Describe(Description<ResetScrollPosition>& d) {
  d.Base<SceneComponent>();
  d.Field("scrollView", &ResetScrollPosition::scrollView);
}

void ResetScrollPosition::OnBeforeAppear(UIBase&, IUIProperties*) { scrollView->Content().SetAnchoredPosition({}); }

void UISkinMixAndMatch::Describe(Description<UISkinMixAndMatch>& d) {
  d.Base<SceneComponent>();
  d.Field("skins", &UISkinMixAndMatch::skins);
  d.Field("attachments", &UISkinMixAndMatch::attachments);
  d.Field("seed", &UISkinMixAndMatch::seed);
}

std::string UISkinMixAndMatch::RandomElement(const std::vector<std::string>& list, std::optional<int> seed) {
  // Has to stay alive until the pick is made, as the seed applies for the life of the scope.
  const Random::SeedScope scope(seed);
  return RndUtil::RandomElement(list);
}

void UISkinMixAndMatch::Randomize() {
  Costume& costume = *GetComponent<Costume>();
  if (!skins.empty()) costume.SetSkin(RandomElement(skins, seed));
  // RandomElement applies the seed anew for each slot, so a seeded pick doesn't depend on how many
  // were made before it.
  for (const AttachmentData& slot : attachments) {
    if (!slot.attachmentNames.empty()) costume.SetAttachment(slot.slotName, RandomElement(slot.attachmentNames, seed));
  }
}

void UISkinMixAndMatch::SetSeed(std::optional<int> newSeed) {
  seed = newSeed;
  // Without a costume on the object the seed is just stored.
  if (GetComponent<Costume>()) Randomize();
}

void UICameraStack::Describe(Description<UICameraStack>& d) {
  d.Base<SceneComponent>();
  d.Field("uiCamera", &UICameraStack::uiCamera);
}

void UICameraStack::OnStart() {
  if (const Ref<Camera> mainCamera = Camera::Main()) mainCamera->stack.push_back(uiCamera);
}

void ImageUtility::Describe(Description<ImageUtility>& d) {
  d.Base<SceneComponent>();
  d.Field("image", &ImageUtility::image);
  d.Handler("SetColor", &ImageUtility::SetColor);
  d.Handler("ClearMaterial", &ImageUtility::ClearMaterial);
}

ColorUtils::ByteColor ImageUtility::HexToColor(const std::string& hex) {
  const std::string digits = Text::Replace(hex, "#", "");
  // Eight digits include alpha, and any other length from six up is cut to six: "#FF800080" keeps
  // its alpha of 80, while "FF80001" is read as FF8000.
  const auto parsed = digits.size() < 6 ? std::nullopt : Color::Parse(digits.substr(0, digits.size() == 8 ? 8 : 6));
  const Color color = parsed.value_or(Color::White());
  // Rounds, because a channel that comes out as 127.999 should give 128 and a plain cast would
  // give 127.
  const auto toByte = [](float channel) { return static_cast<uint8_t>(RoundToInt(channel * 255)); };
  return {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
}

void ImageUtility::SetColor(const std::string& hex) {
  const ColorUtils::ByteColor color = HexToColor(hex);
  Target().color = {color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f};
}

void ImageUtility::ClearMaterial() { Target().blend = Blend::Normal; }

// The authored image comes first. Without one, the object itself must carry an Image.
Image& ImageUtility::Target() const { return image ? *image : *GetComponent<Image>(); }

void PauseGameOnCreate::OnCreate() { Time::SetScale(0); }

void StartGameOnClick::Describe(Description<StartGameOnClick>& d) {
  d.Base<SceneComponent>();
  d.Handler("OnButtonClick", &StartGameOnClick::OnButtonClick);
}

void StartGameOnClick::OnButtonClick() { Time::SetScale(1); }

void Tooltip::Describe(Description<Tooltip>& d) {
  d.Base<SceneComponent>();
  d.Handler("Open", &Tooltip::Open);
  d.Handler("Close", &Tooltip::Close);
}

void Tooltip::Open() {
  // This may be the same tooltip. Closing it first removes its touch handler, so that opening it
  // twice doesn't register the handler twice.
  if (Tooltip* open = currentTooltip.Get()) open->Close();

  Object().SetActive(true);
  currentTooltip = Ref(this);
  Input::OnFingerDown().Add(this, &Tooltip::OnFingerDown);
}

void Tooltip::Close() {
  Input::OnFingerDown().Remove(this, &Tooltip::OnFingerDown);
  Object().SetActive(false);
  // Closing a tooltip that isn't the current one must leave the record of the open one alone.
  if (currentTooltip.Get() == this) currentTooltip = Ref<Tooltip>();
}

void VerticalSizeSetter::Describe(Description<VerticalSizeSetter>& d) {
  d.Base<SceneComponent>();
  d.Field("sourceRectTransform", &VerticalSizeSetter::sourceRectTransform);
  d.Field("targetRectTransform", &VerticalSizeSetter::targetRectTransform);
}

Routine VerticalSizeSetter::SetSize() {
  // The source's height is read a frame later, when its layout has had time to run.
  co_await Wait::NextFrame();
  targetRectTransform->SetSize({targetRectTransform->Width(), sourceRectTransform->Height()});
  // A routine that waits for this one resumes a frame after the change, so the layouts can follow
  // the new height.
  co_await Wait::NextFrame();
}
