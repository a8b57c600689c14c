/*
 * Checks curves and clips on their own, then clip players, animators and tweens on scene objects
 * spawned from JSON. Each scene test runs a counted number of frames, 60 to the second, and
 * compares transforms with values worked out from the key times. Logs and callbacks show what was
 * reported or has ended.
 */
#include "base/json.h"
#include "host/animation/animator.h"
#include "host/animation/clip_player.h"
#include "host/animation/tween.h"
#include "host/draw/sprite_renderer.h"
#include "host/time.h"
#include "support/host/host_test.h"

using Easing::EaseType;
using testing::ElementsAre;
using testing::HasSubstr;

using AnimationTest = HostTest;

TEST(Curve, EasesTowardsEachKeyAndHoldsItsEnds) {
  const auto curve = FromJson<Curve>(R"([[1, 2], [2, 4], [3, 0, "QuadIn"], [4, 9, "Step"]])");
  // A key's easing shapes the way towards it. At 2.5 QuadIn has covered 0.25 of the way from 4 to
  // 0, which gives 3. Step holds 0 until time 4. Times outside the keys take the first or last
  // value.
  const std::pair<float, float> cases[] = {{0, 2}, {1.5f, 3}, {2.5f, 3}, {3.9f, 0}, {4, 9}, {7, 9}};
  for (const auto& [time, value] : cases) EXPECT_FLOAT_EQ(curve.Evaluate(time), value) << time;
}

TEST(Clip, MalformedOnesAreRefused) {
  // Among the faults are an unknown field, a track name without a colon, an unknown easing, keys
  // that go back in time, and keys of different sizes. Each must be refused on reading, not during
  // play.
  for (const char* text :
       {R"({"track": {}})", R"({"tracks": {"rotation": [[0, 1]]}})", R"({"ease": "Up"})",
        R"({"tracks": {":rotation": [[1, 0], [0, 1]]}})", R"({"tracks": {":rotation": [[0, 1, "Up"]]}})",
        R"({"tracks": {":position": [[0, [1, 2]], [1, [3]]]}})", R"({"tracks": {":scale": [0, 1]}})"}) {
    EXPECT_THROW(FromJson<Clip>(text), JsonError) << text;
  }
}

TEST_F(AnimationTest, ClipsMoveTransformsActivityAndFieldsThenTheQueueFollows) {
  SceneObject& root = Spawn(R"({"ClipPlayer": {"defaultClip": "In", "clips": {
      "In": {"tracks": {"Arm:offset.y": [[0, 0], [1, 2]], ":scale": [[0, 0], [1, [2, 4]]],
                        "Arm:active": [[0, false], [0.25, true]],
                        "Arm:SpriteRenderer.color": [[0, "#ff000000"], [1, "#0000ffff"]]}},
      "Idle": {"wrap": "PingPong", "tracks": {"Arm:rotation": [[0, 0], [1, 100]]}}}},
    "children": [{"name": "Arm", "position": [3, 5], "SpriteRenderer": {}}]})");
  SceneObject& arm = *root.Find("Arm");
  ClipPlayer& player = *root.GetComponent<ClipPlayer>();
  // Queued behind the default clip, so it starts only when "In" has ended.
  player.Queue("Idle");
  // The clip's first values already apply before a frame has run.
  EXPECT_FALSE(arm.IsActive());

  // Half a second, so each track stands halfway. The offset adds to the arm's own position: 5 + 1
  // = 6.
  RunFrames(30);
  EXPECT_TRUE(arm.IsActive());
  EXPECT_NEAR(arm.LocalPosition().y, 6, 0.01);
  EXPECT_NEAR(root.LocalScale().y, 2, 0.01);
  EXPECT_NEAR(arm.GetComponent<SpriteRenderer>()->color.a, 0.5, 0.01);

  // The first 30 frames finish "In". The other 75 are 1.25 seconds of "Idle", which turns round at
  // 1 second and has come back from 100 to 75.
  RunFrames(30 + 75);
  EXPECT_TRUE(player.IsPlaying("Idle"));
  // The finished clip's last values stay, as "Idle" has no track for the scale.
  EXPECT_EQ(root.LocalScale(), Vector3(2, 4, 1));
  EXPECT_NEAR(arm.LocalAngles().z, 75, 2);
}

TEST_F(AnimationTest, TracksThatFindNothingAreReportedAndTheRestPlay) {
  // The first track names a child that does not exist and the second gives a boolean to a number.
  // Both are reported once, although several frames run.
  SceneObject& root = Spawn(R"({"ClipPlayer": {"clip": {"tracks": {
    "Ghost:rotation": [[0, 1]], ":ClipPlayer.speed": [[0, true]], ":position.x": [[0, 7]]}}}})");
  RunFrames(3);
  EXPECT_EQ(root.LocalPosition().x, 7);
  EXPECT_THAT(TakeLog(LogType::Error), ElementsAre(HasSubstr("Ghost"), HasSubstr("speed")));

  std::vector<std::string> problems;
  // Validate finds the same two problems without playing the clip.
  root.GetComponent<ClipPlayer>()->Validate(problems);
  EXPECT_EQ(problems.size(), 2u);
}

TEST_F(AnimationTest, AnimatorLayersFollowParametersAndReturnToRest) {
  // A transition without "from" applies in any state, and one without "when" waits for the state's
  // clip to end. Both layers share the states, and the later layer wins where both move the same
  // property.
  SceneObject& root = Spawn(R"({"rotation": 5, "Animator": {
    "states": {"Idle": {}, "Walk": {"wrap": "Loop", "tracks": {":rotation": [[0, 10], [1, 10]], ":position.y": [[0, 1]]}},
               "Mine": {"wrap": "Loop", "tracks": {":rotation": [[0, 0], [2, 200]]}},
               "Hop": {"tracks": {":scale": [[0, 3], [0.2, 3]]}}},
    "layers": [{"start": "Idle", "transitions": [{"from": "Hop", "to": "Idle"}, {"to": "Walk", "when": "Moving"}]},
               {"start": "Idle", "transitions": [{"to": "Mine", "when": "Mining"}, {"to": "Idle", "when": "!Mining"}]}]}})");
  Animator& animator = *root.GetComponent<Animator>();
  animator.Play("Hop");
  EXPECT_EQ(root.LocalScale().x, 3);
  RunSeconds(0.5);
  EXPECT_EQ(animator.CurrentState(), "Idle");
  // "Idle" has no tracks, so the scale returns to its value from before "Hop".
  EXPECT_EQ(root.LocalScale().x, 1);

  animator.SetBool("Moving", true);
  animator.SetBool("Mining", true);
  // The second layer has changed state already, without a frame in between: 2 is the length of
  // "Mine".
  EXPECT_EQ(animator.CurrentLength(1), 2);
  animator.speed = 2;
  // Half a second at double speed is one second of "Mine", halfway to 200. The height of "Walk"
  // still shows, because the upper layer does not move it.
  RunFrames(30);
  EXPECT_NEAR(root.LocalAngles().z, 100, 0.1);
  EXPECT_EQ(root.LocalPosition().y, 1);

  animator.SetBool("Mining", false);
  RunFrames(2);
  EXPECT_GT(root.LocalAngles().z, 20) << "a transition blends";
  RunFrames(10);
  EXPECT_EQ(root.LocalAngles().z, 10);

  // Switching the object off and on returns the animator to its start state and clears its
  // parameters. "Moving" was true, yet "Walk" does not start again.
  root.SetActive(false);
  root.SetActive(true);
  RunFrames(10);
  EXPECT_EQ(animator.CurrentState(), "Idle");
  EXPECT_EQ(root.LocalAngles().z, 5);
}

TEST_F(AnimationTest, SequencesStartEachTweenFromWhereTheLastEnded) {
  SceneObject& card = Spawn("{}");
  std::vector<float> seen;
  const auto note = [&] { seen.push_back(card.LocalScale().x); };
  // Scales to 3 in the first half second, waits until 1, then scales to 5 over one second. The
  // joined move starts together with that last scaling and goes out and back within half a second.
  const Tween sequence = Tweens::Sequence(card)
                             .Append(Tweens::ScaleTo(card, Vector3(3), 0.5f))
                             .AppendCallback(note)
                             .AppendInterval(0.5f)
                             .Append(Tweens::ScaleTo(card, Vector3(5), 1).SetEase(EaseType::Lerp))
                             .Join(Tweens::LocalMoveTo(card, {8, 0, 0}, 0.25f).SetLoops(2, LoopType::Yoyo))
                             .OnComplete(note);
  // At 1.25 seconds the scale is 3 + 2 · 0.25 = 3.5, and the move is at its far end.
  RunFrames(75);
  EXPECT_NEAR(card.LocalScale().x, 3.5, 0.01);
  EXPECT_NEAR(card.LocalPosition().x, 8, 0.01);
  // Jumps to the end of all tweens: the move is back at 0 and the completion callback notes the
  // final 5.
  sequence.Complete();
  EXPECT_THAT(seen, ElementsAre(3, 5));
  EXPECT_EQ(card.LocalPosition().x, 0);
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(AnimationTest, TweensEndWithTheirTargetAKillOrAnErrorAndKeepTheirOwnClock) {
  SceneObject &doomed = Spawn("{}"), &killed = Spawn("{}"), &kept = Spawn("{}");
  int completions = 0, scaled = 0, real = 0;
  // In real time, so that these two would finish despite the time scale of 0 if nothing ended
  // them.
  Tweens::ScaleTo(doomed, {}, 0.2f).InRealTime().OnComplete([&] { ++completions; });
  Tweens::ScaleTo(killed, {}, 0.2f).InRealTime().OnComplete([&] { ++completions; });
  // The error ends this tween alone. It is logged once, and the others on the same object go on.
  Tweens::Run(kept, 0.2f, [](float) { throw std::runtime_error("broken"); });
  Tweens::Between(kept, 0, 10, 0.2f, [&](int value) { scaled = value; });
  Tweens::Between(kept, 0, 10, 0.2f, [&](int value) { real = value; }).InRealTime();
  doomed.Destroy();
  Tweens::KillAll(killed);
  Time::SetScale(0);
  // Half a second, longer than any of the tweens.
  RunFrames(30);

  EXPECT_EQ(completions, 0);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(real, 10);
  EXPECT_EQ(TakeLog(LogType::Exception).size(), 1u);
}
