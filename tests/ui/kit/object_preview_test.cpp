/*
 * Checks how an item gets its picture: from a sprite when its config names an image, or by
 * rendering its prefab into a texture that previews share through a cache. The fixture writes a
 * red slab of 4 by 2 and configures it, next to a coin with an image, before the game starts.
 * Rendering happens in a frame, so the tests run frames between asking and reading. The sprite
 * loader tests do without the game and follow what a path returns and how often a failure is
 * logged.
 */
#include "ui/kit/object_preview.h"

#include "host/raster/texture.h"
#include "ui/kit/kit_test.h"
#include "ui/kit/sprite_loader.h"

namespace {

class ObjectPreviewTest : public KitTest {
 protected:
  void SetUp() override {
    WriteAsset("Slab.json",
               R"({"SpriteRenderer": {"sprite": "UI#Square", "color": "#ff0000", "mode": "Sliced", "size": [4, 2]}})");
    PatchConfig(R"({"slab": {"Prefab": {"path": "Slab"}}, "coin": {"Info": {"image": "Icons#Gold"}}})");
    StartKit();
  }

  ObjectPreview& Preview(const std::string& id, int width, int height) {
    SceneObject& object =
        Show(fmt::format(R"({{"UIRect": {{"size": [{}, {}]}}, "ObjectPreview": {{}}}})", width, height));
    ObjectPreview& preview = *object.GetComponent<ObjectPreview>();
    preview.SetObjectID(id);
    return preview;
  }
};

TEST_F(ObjectPreviewTest, ASpriteNeedsNoRendering) {
  // No frame runs first: a sprite is there at once.
  EXPECT_TRUE(Preview("coin", 100, 100).Texture());
  EXPECT_TRUE(PrefabPreviewCache::Instance().Cache().empty());
}

TEST_F(ObjectPreviewTest, OnePictureIsSharedAndRenderedAgainOnlyForALargerPreview) {
  const ObjectPreview& small = Preview("slab", 100, 100);
  const ObjectPreview& large = Preview("slab", 200, 200);
  RunFrames();
  ASSERT_TRUE(large.Texture());
  // The first preview's size is used for the first picture: 4 by 2 fitted into 100 by 100 gives
  // 100 by 50. The large preview shows that until the next frame renders 200 by 100 for both.
  EXPECT_EQ(large.Texture()->Size(), Vector2Int(100, 50));
  EXPECT_EQ(large.Texture()->ColorAt({50, 25}), Color::FromRgb(0xff0000));

  RunFrames();
  const std::shared_ptr<Texture> picture = small.Texture();
  EXPECT_EQ(picture->Size(), Vector2Int(200, 100));

  const ObjectPreview& wide = Preview("slab", 300, 100);
  RunFrames(2);
  // In 300 by 100 the height is the limit, so the slab needs 200 by 100 and the existing picture
  // will do.
  EXPECT_EQ(wide.Texture(), picture);
}

TEST_F(ObjectPreviewTest, APictureOutlivesItsLastUserByTenSeconds) {
  const ObjectPreview& preview = Preview("slab", 100, 100);
  RunFrames();
  // The two waits of 9 seconds add up to more than ten, yet the picture stays, because showing it
  // starts the count again. After 10.5 seconds it is gone, and a frame has to render it anew.
  for (const auto& [secondsHidden, isKept] : {std::pair{9.0, true}, {9.0, true}, {10.5, false}}) {
    preview.Object().SetActive(false);
    RunSeconds(secondsHidden);
    preview.Object().SetActive(true);
    EXPECT_EQ(preview.Texture() != nullptr, isKept);
  }
  RunFrames();
  EXPECT_TRUE(preview.Texture());
}

using SpriteLoaderTest = HostTest;

TEST_F(SpriteLoaderTest, FindsSpritesAndSaysWhatIsWrongWithAPath) {
  EXPECT_EQ(SpriteLoader::GetSprite("Icons#Gold")->name, "Gold_atlas");
  EXPECT_EQ(SpriteLoader::GetSprite("Icons#Gold")->name, "Gold_atlas");

  // A path needs exactly one # between atlas and sprite. The form is checked first, then the
  // atlas, then the sprite, each with a message of its own.
  const std::pair<const char*, const char*> cases[] = {{"Icons", "Invalid path: Icons"},
                                                       {"a#b#c", "Invalid path: a#b#c"},
                                                       {"None#Gold", "Invalid atlas: None"},
                                                       {"Icons#None",
                                                        "Invalid sprite: None / Icons: the file "
                                                        "SpriteAtlases/Icons/None.svg is missing"}};
  for (const auto& [path, error] : cases) {
    EXPECT_FALSE(SpriteLoader::GetSprite(path));
    EXPECT_THAT(TakeLog(LogType::Error), testing::ElementsAre(testing::HasSubstr(error)));
  }
  // A path asked for every frame is told of once.
  for (const auto& [path, error] : cases) EXPECT_FALSE(SpriteLoader::GetSprite(path));
  EXPECT_THAT(TakeLog(LogType::Error), testing::IsEmpty());
}

// A card whose data leaves its picture out shows none, and names nothing in the log: there is nothing wrong
// to name. A form of a picture, such as its small one, is none where the picture is.
TEST_F(SpriteLoaderTest, NoPictureIsNoSpriteAndNoError) {
  EXPECT_FALSE(SpriteLoader::GetSprite(""));
  EXPECT_FALSE(SpriteLoader::GetSprite("", "Small"));
  EXPECT_THAT(TakeLog(LogType::Error), testing::IsEmpty());

  // The second argument is joined to the end of the path before the lookup, so "Go" and "ld" find
  // Gold.
  EXPECT_EQ(SpriteLoader::GetSprite("Icons#Go", "ld"), SpriteLoader::GetSprite("Icons#Gold"));
  EXPECT_FALSE(SpriteLoader::GetSprite("Icons#Gold", "Small"));
  EXPECT_THAT(TakeLog(LogType::Error), testing::ElementsAre(testing::HasSubstr("Icons/GoldSmall.svg is missing")));
}

// A picture that a copy cut short is named once in the log, whether a template or the game's code asks
// for it first, and however often either asks again.
TEST_F(SpriteLoaderTest, ABrokenPictureIsNamedOnceWhoeverAsksForIt) {
  for (const bool templateFirst : {true, false}) {
    SCOPED_TRACE(templateFirst ? "template first" : "loader first");
    // A failure is logged once per picture, so the two orders need files of their own; with a
    // shared name the second round would log nothing.
    const std::string name = templateFirst ? "CutShort" : "Spoilt";
    WriteAsset("SpriteAtlases/Icons/" + name + ".svg", R"(<svg width="10" height)");
    const std::string image = fmt::format(R"({{"Image": {{"sprite": "Icons#{}"}}}})", name);
    for (int asked = 0; asked < 2; ++asked) {
      if (templateFirst) Spawn(image);
      EXPECT_FALSE(SpriteLoader::GetSprite("Icons#" + name));
      if (!templateFirst) Spawn(image);
      RunFrames();
    }
    EXPECT_THAT(TakeLog(LogType::Error),
                testing::ElementsAre(testing::HasSubstr("SpriteAtlases/Icons/" + name + ".svg cannot be read")));
  }
}

}  // namespace
