/*
 * Checks scaling, the Base64 round trip and downloading of textures. Downloads run against
 * loopback servers and report through one of two callbacks, so the tests run frames until one has
 * answered.
 */
#include "framework/utils/texture_utils.h"

#include <chrono>
#include <thread>

#include "host/draw/picture_files.h"
#include "host/raster/texture.h"
#include "support/host/host_test.h"
#include "support/host/loopback_server.h"

namespace {

class TextureUtilsTest : public HostTest {
 protected:
  TextureUtilsTest() { picture.Row(0)[1] = ToPixel(Color::White()); }

  // The size of what arrived, or the address that failed.
  std::string Download(const std::string& url) {
    // Both callbacks write to this local by reference, so the function waits for an answer before
    // it returns.
    std::string outcome;
    TextureUtils::GetRemoteTexture(
        url, [&](auto texture) { outcome = std::to_string(texture->Width()); }, [&](auto failed) { outcome = failed; });
    EXPECT_TRUE(RunUntil(
        [&] {
          // The server works in real time, so each poll lets some pass.
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          return !outcome.empty();
        },
        120));
    return outcome;
  }

  // Black, with a white top right corner.
  Texture picture{{2, 2}, Color::Black()};
};

TEST_F(TextureUtilsTest, ScalingBlendsTowardsTheFarCorner) {
  TextureUtils::Scale(picture, 4, 4);
  // The 9 by 9 passed here gives way to the size stored in the picture.
  const auto copy = TextureUtils::FromBase64String(TextureUtils::GetBase64String(picture), 9, 9);
  EXPECT_EQ(copy->Size(), Vector2Int(4, 4));
  EXPECT_EQ(copy->ColorAt({0, 0}), Color::Black());
  // Pixel 3 of 4 samples at 3 · (2 - 1) / 4 = 0.75 on each axis, so the corner does not reach full
  // white.
  EXPECT_NEAR(copy->ColorAt({3, 3}).r, 0.75f * 0.75f, 0.01f);

  // A texture one pixel wide has no neighbour to blend with.
  Texture line({1, 5});
  EXPECT_THROW(TextureUtils::Scale(line, 4, 4), std::invalid_argument);
}

TEST_F(TextureUtilsTest, ADownloadGivesATextureOrItsAddress) {
  const LoopbackServer pictures(LoopbackServer::Reply{EncodePng(picture)});
  const LoopbackServer texts(LoopbackServer::Reply{"no picture"});
  EXPECT_EQ(Download(pictures.Url()), "2");
  for (const std::string& url : {texts.Url(), LoopbackServer::RefusingUrl()}) EXPECT_EQ(Download(url), url);
}

TEST_F(TextureUtilsTest, ARequestRefusedAtOnceStillAnswersLater) {
  const std::string url = "gopher://localhost/picture.png";
  std::string failed;
  TextureUtils::GetRemoteTexture(url, {}, [&](const std::string& address) { failed = address; });
  // The callback must not run inside the call itself, even though this scheme is refused at once.
  EXPECT_EQ(failed, "");
  EXPECT_TRUE(RunUntil([&] { return !failed.empty(); }, 10));
  EXPECT_EQ(failed, url);
}

}  // namespace
