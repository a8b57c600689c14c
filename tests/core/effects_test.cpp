/*
 * Runs sounds and visual effects frame by frame and watches them from outside, through a recording
 * audio service and the children of a stage object. An effect is started from a prefab path and
 * known by the id that Play returns; its scene object outlives it and serves the next effect from
 * the same prefab. The chosen times lie shortly before and after the moment at which something
 * should change.
 */
#include "core/constants.h"
#include "core/effects/effect_handler_service.h"
#include "core/effects/vfx_service.h"
#include "core/effects/vfx_views.h"
#include "core/game_services.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "framework/services/audio.h"
#include "host/draw/sprite_renderer.h"
#include "support/game/game_test.h"

namespace {

using testing::ElementsAre;

// Stands in for the real audio service and keeps the clip names in the order of the calls. Just
// PlayEffect records anything, so a sound requested in another way would leave no trace here.
class RecordingAudio : public AbstractService, public IAudioService {
 public:
  bool PlayEffect(const std::string& clip, float, float) override {
    played.push_back(clip);
    return true;
  }

  void OnInit() override {}
  void OnDestroy() override {}
  void RegisterAudios(const std::vector<std::string>&, AudioGroups) override {}
  void Disable(bool) override {}
  bool PlayMusic(const std::string&, float) override { return false; }
  bool StopMusic() override { return false; }
  bool PauseMusic() override { return false; }
  bool UnPauseMusic() override { return false; }
  bool EnableMusic(bool) override { return false; }
  bool IsMusicEnabled() const override { return false; }
  bool PlayRandomEffectFromGroup(const std::string&, float, float) override { return false; }
  bool PlayEffectFromGroup(const std::string&, int, float, float) override { return false; }
  bool PlayLoopEffect(const std::string&, float, float) override { return false; }
  bool StopLoopEffect(const std::string&, float, float) override { return false; }
  bool EnableEffects(bool) override { return false; }
  bool IsEffectsEnabled() const override { return true; }

  std::vector<std::string> played;
};

class EffectsTest : public GameTest {
 protected:
  EffectsTest() {
    // The delay comes before the emitter's own second, so this effect ends 0.5 + 1 = 1.5 seconds
    // after Play.
    WriteAsset("Prefabs/Late.json",
               R"({"name": "Late", "VFXView": {"delay": 0.5}, "ParticleEmitter": {"duration": 1}})");
    WriteAsset("Prefabs/Endless.json", R"({"name": "Endless", "VFXView": {}, "ParticleEmitter": {"loop": true}})");
    // Without a VFXView this loads but cannot be played as an effect.
    WriteAsset("Prefabs/Plain.json", R"({"name": "Plain"})");
    Start();
    stage = SceneObject::Create("Stage");
  }

  // Puts the effect under the stage, where the tests can find its object as a child.
  int Play(const std::string& path) {
    VFXData data(path);
    data.parent = stage;
    return GameServices::VFX().Play(data);
  }
  static bool IsOver(int id) { return GameServices::VFX().IsCompleted(id); }

  Ref<SceneObject> stage;
};

TEST_F(EffectsTest, ARegisteredClipSoundsInEverySixthFrameAtMost) {
  RecordingAudio audio;
  EffectHandlerService effects(audio, AppServices::Lifecycle());
  effects.OnInit();

  // Two requests in one frame count once, and the clip then rests until the sixth frame after. Of
  // the frames 0 to 12 that leaves 0, 6 and 12, hence three sounds.
  for (int frame = 0; frame < 13; ++frame) {
    effects.PlayAudio(Constants::Effects::ENEMY_DIE);
    effects.PlayAudio(Constants::Effects::ENEMY_DIE);
    RunFrames();
  }
  EXPECT_EQ(audio.played.size(), 3u);

  audio.played.clear();
  // A clip that is not registered has no such limit and sounds at each request.
  effects.PlayAudio("Other");
  effects.PlayAudio("Other");
  // The product name is matched with its case: the first form gets the coin sound, and the capital
  // letter turns the second into a pack.
  effects.PlayPurchaseEffects("gold_pile");
  effects.PlayPurchaseEffects("Gold_pile");
  EXPECT_THAT(audio.played,
              ElementsAre("Other", "Other", Constants::Effects::COIN_PURCHASED, Constants::Effects::PACK_PURCHASED));
}

TEST_F(EffectsTest, AnEffectWaitsPlaysOnceAndIsUsedAgain) {
  const int id = Play("Prefabs/Late");
  const SceneObject* object = stage->Children().at(0);
  EXPECT_FALSE(object->IsActive());
  // At 1.4 seconds the effect has started but not ended; 0.2 more carry it past 1.5.
  RunSeconds(1.4);
  EXPECT_TRUE(object->IsActive());
  EXPECT_FALSE(IsOver(id));
  RunSeconds(0.2);
  EXPECT_TRUE(IsOver(id));

  const int second = Play("Prefabs/Late");
  // The object is reused but the id is new, so whoever still holds the old id cannot touch the
  // second effect.
  EXPECT_NE(second, id);
  EXPECT_THAT(stage->Children(), ElementsAre(object));

  // This falls within the delay, before the object is shown, and the next second would run past
  // the planned start.
  GameServices::VFX().Cancel(second);
  RunSeconds(1);
  EXPECT_FALSE(object->IsActive()) << "A cancelled effect must not start later";
}

TEST_F(EffectsTest, ALoopNeedsCancellingAndABadTemplateStartsNothing) {
  const int id = Play("Prefabs/Endless");
  // Three times the length of the other emitter changes nothing, because a looping effect ends
  // through Cancel.
  RunSeconds(3);
  EXPECT_FALSE(IsOver(id));
  GameServices::VFX().Cancel(id);
  EXPECT_TRUE(IsOver(id));

  // A missing prefab and one without the needed view both return the same marker instead of an id.
  EXPECT_EQ(Play("Prefabs/Missing"), VFXService::kNoEffect);
  EXPECT_EQ(Play("Prefabs/Plain"), VFXService::kNoEffect);
  EXPECT_TRUE(WasLogged("Plain has no VFXView"));
}

TEST_F(EffectsTest, ADamageNumberRisesAndFades) {
  // The flag decides the color, red for a player and white otherwise. The amount is cut to one
  // decimal, and 1500 is shortened to 1.5k.
  const std::pair<DamageData, std::string> cases[] = {
      {{12, true}, "12"}, {{12.34, false}, "12.3"}, {{1500, false}, "1.5k"}};
  for (const auto& [damage, expected] : cases) {
    DamageVFXData data(Constants::PREFAB::DAMAGE_VFX);
    data.damageData = damage;
    data.parent = stage;
    const int id = GameServices::VFX().Play(data);

    // The former number is over by now, so the first child is the one just played.
    const SceneObject& number = *stage->Children().at(0);
    const WorldText& text = *number.GetComponentInChildren<WorldText>();
    EXPECT_EQ(text.text, expected);
    EXPECT_EQ(text.color, damage.isPlayer ? Color::FromRgb(0xff0000) : Color::White());

    // After 0.6 seconds the number has reached its full height and faded out completely.
    RunSeconds(0.6);
    EXPECT_TRUE(IsOver(id));
    EXPECT_FLOAT_EQ(number.Position().y, 0.75f);
    EXPECT_EQ(text.color.a, 0);
  }
}

}  // namespace
