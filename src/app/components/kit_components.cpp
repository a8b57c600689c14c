/*
 * Adds the interface pieces that the game's screens share: modules, view models for currency and
 * energy, flying objects, further binders, and small widgets and helpers. The calls all fill the
 * same registry, and the split between them only groups related types.
 */
#include "app/components/components.h"
#include "framework/ui/flying_object_module.h"
#include "ui/kit/animated_widgets.h"
#include "ui/kit/currency_view_model.h"
#include "ui/kit/energy_view_model.h"
#include "ui/kit/flying_object_helper.h"
#include "ui/kit/game_binders.h"
#include "ui/kit/highlight_module.h"
#include "ui/kit/icon_flights.h"
#include "ui/kit/object_preview.h"
#include "ui/kit/safe_area.h"
#include "ui/kit/screen_utilities.h"
#include "ui/kit/sound_cue.h"
#include "ui/kit/splash_screen_view_model.h"
#include "ui/kit/text_flights.h"
#include "ui/kit/ui_button.h"
#include "ui/kit/ui_modules.h"

void RegisterKitComponents(ComponentRegistry& registry) {
  registry.Add<ContextUIModule, InputBlockerUIModule, GameStateTransitionUI>();
  registry.Add<HighlightModule, HighlightedPieces, UIHighlighter>();
  registry.Add<CurrencyViewModel, EnergyViewModel, SplashScreenViewModel>();

  // The module's header lies under framework/ui, but it is registered here, beside the flying
  // objects, and not in RegisterFrameworkComponents.
  registry.Add<FlyingObjectModule, FlyingObjectTarget, FlyingObjectTest, DefaultFlyingObject, TextFlyingObject>();
  registry.Add<CurrencyFlyingObject, NewCurrencyFlyingObject, BezierFlyingObject, CurvedFlyingObject, StarFlyingObject,
               StatTokenFlyingObject, RemainingMoveFlyingObject, TrainingCardFlyingObject, ItemFlyingObject,
               BoardFlyingObject>();
  registry.Add<DamageFlyingObject, DamageTextFlyingObject, ExtraResourceFlyingObject, ScoreFlyingObject,
               NewAreaTextFlyingObject>();

  // These add to the framework's binders and repeat none of them: UISlicedFilledImageFillBinder is
  // here, for example, while UIImageFillBinder is in the framework's list.
  registry.Add<UIComplexViewModelBinder, UIPooledPrefabBinder, UISlicedFilledImageNormalizedFillBinder,
               UISlicedFilledImageFillBinder, UINormalizedSliderBinder, UIInputFieldBinder, UIObjectPreviewBinder,
               UIRandomObjectBinder>();

  // A flying object or binder does not belong in this list or the next, which hold buttons,
  // animations and single-purpose helpers.
  registry
      .Add<UIButton, AnimatedToggle, AnimatedText, UIAnimatedProgressBar, ScaleAnimation, FadeAnimation, SoundCue>();
  registry.Add<ObjectPreview, UIRewardNode, SafeArea, SortingOrderController, ResetScrollPosition, UISkinMixAndMatch,
               UICameraStack, ImageUtility, PauseGameOnCreate, StartGameOnClick, ObjectViewController, Tooltip,
               VerticalSizeSetter>();
}
