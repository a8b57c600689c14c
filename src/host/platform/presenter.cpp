#include "host/platform/presenter.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>

#include "host/draw/draw_list.h"
#include "host/draw/sdl_pointers.h"
#include "host/raster/changed_tiles.h"
#include "host/raster/painter.h"
#include "host/raster/quad.h"
#include "host/raster/repainter.h"

namespace {

SDL_Color ToSdlColor(Pixel pixel) {
  const auto byte = [pixel](int shift) { return static_cast<Uint8>(pixel >> shift); };
  return {byte(16), byte(8), byte(0), byte(24)};
}

// A box of the picture's pixels where the window shows it, `leftMargin` pixels further right.
SDL_Rect RectOf(const DrawList::Clip& box, int leftMargin) {
  return {box.min.x + leftMargin, box.min.y, box.max.x - box.min.x, box.max.y - box.min.y};
}

SDL_BlendMode PremultipliedBlending() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                    SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

class CardPresenter : public Presenter {
 public:
  explicit CardPresenter(SdlPointer<SDL_Renderer> renderer) : renderer(std::move(renderer)) {}

  void Present(const DrawList& list, int leftMargin) override {
    std::erase_if(uploads, [](const auto& entry) { return entry.second.source.expired(); });

    SDL_RenderSetClipRect(renderer.get(), nullptr);
    SetColor(Color::Black());
    SDL_RenderClear(renderer.get());
    const SDL_Rect screen{leftMargin, 0, list.Size().x, list.Size().y};
    SetColor(list.Background());
    SDL_RenderFillRect(renderer.get(), &screen);

    for (const DrawList::Batch& batch : list.Batches()) {
      Draw(batch, std::span(list.Quads()).subspan(batch.firstQuad, batch.quadCount), leftMargin);
    }
    SDL_RenderPresent(renderer.get());
  }

  void ForgetTextures() override { uploads.clear(); }

 private:
  struct Upload {
    std::weak_ptr<Texture> source;
    SdlPointer<SDL_Texture> copy;
    // A texture can take another picture in its place, of another size.
    Vector2Int size{};
  };

  void SetColor(Color color) {
    const SDL_Color bytes = ToSdlColor(ToPixel(color));
    SDL_SetRenderDrawColor(renderer.get(), bytes.r, bytes.g, bytes.b, bytes.a);
  }

  void Draw(const DrawList::Batch& batch, std::span<const DrawList::Quad> quads, int leftMargin) {
    const Vector2 textureSize = batch.texture->Size();
    vertices.clear();
    // Each quad as the two triangles that the painter paints a quad in when it is not one piece.
    for (const DrawList::Quad& quad : quads) {
      for (const int half : {0, 1}) {
        const auto pixels = QuadRules::Half(quad.pixels, half), texels = QuadRules::Half(quad.texels, half);
        for (size_t corner = 0; corner < pixels.size(); ++corner) {
          const Vector2 share = glm::clamp(texels[corner] / textureSize, 0.0f, 1.0f);
          vertices.push_back(
              {{pixels[corner].x + leftMargin, pixels[corner].y}, ToSdlColor(quad.tint), {share.x, share.y}});
        }
      }
    }
    const SDL_Rect clip = RectOf(batch.clip, leftMargin);
    SDL_RenderSetClipRect(renderer.get(), &clip);
    SDL_RenderGeometry(renderer.get(), Uploaded(batch.texture), vertices.data(), static_cast<int>(vertices.size()),
                       nullptr, 0);
  }

  SDL_Texture* Uploaded(const std::shared_ptr<Texture>& texture) {
    Upload& upload = uploads[texture.get()];
    if (!upload.copy || upload.size != texture->Size()) {
      upload = {texture,
                Owned(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                        texture->Width(), texture->Height())),
                texture->Size()};
      SDL_SetTextureBlendMode(upload.copy.get(), PremultipliedBlending());
      SDL_SetTextureScaleMode(upload.copy.get(), SDL_ScaleModeLinear);
      texture->MarkChanged({0, texture->Height()});
    }
    if (const auto [first, end] = texture->TakeChanges(); first < end) {
      const SDL_Rect rows{0, first, texture->Width(), end - first};
      SDL_UpdateTexture(upload.copy.get(), &rows, texture->Row(first), texture->Width() * sizeof(Pixel));
    }
    return upload.copy.get();
  }

  SdlPointer<SDL_Renderer> renderer;
  std::unordered_map<const Texture*, Upload> uploads;
  std::vector<SDL_Vertex> vertices;
};

// Keeps the picture of the last frame and paints again only the tiles that changed, each from beneath
// the lowest quad that changed there, which on a screen left alone is little; only those parts go to
// the window. Where the window's surface can hold the picture, the picture is painted straight into it,
// and when most of it changes, the window takes it a slice of rows at a time as the painting goes on:
// taking a whole picture keeps the display server busy for a while.
class PainterPresenter : public Presenter {
 public:
  explicit PainterPresenter(SDL_Window& window) : window(window) {
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // Left alone, SDL would show even plain pixels through an emulated graphics card. Its own memory
    // for them takes only the pixel formats it knows, though, and a deep-colour desktop's ten bits a
    // channel is none of them: such a window could not be shown at all, and goes through a texture.
    if (driver == "x11") {
      const bool isFormatKnown = SDL_GetWindowPixelFormat(&window) != SDL_PIXELFORMAT_UNKNOWN;
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, isFormatKnown ? "0" : "1");
    }
    // These keep the surface's pixels in memory of their own from one frame to the next, and only
    // read them when told which parts changed.
    keepsPixels = driver == "x11" || driver == "windows" || driver == "offscreen" || driver == "dummy";
    Surface();
  }

  void Present(const DrawList& list, int leftMargin) override {
    isRepainted = false;
    SDL_Surface& surface = Surface();
    // A surface that SDL made anew, after a resize or wherever it lost the old one, holds nothing of
    // the picture, though it may lie where the old one lay.
    const bool isNew = surface.userdata != this;
    surface.userdata = this;
    const Shown now{&surface, surface.w, surface.h, leftMargin, list.Size()};
    const bool paintsOnSurface = CanPaintOn(surface, list.Size(), leftMargin);
    if (paintsOnSurface && (isNew || !isOnSurface || now != paintedOn)) {
      SDL_FillRect(&surface, nullptr, SDL_MapRGB(surface.format, 0, 0, 0));
      auto* const topLeft = static_cast<Pixel*>(surface.pixels) + leftMargin;
      source.reset();
      picture = Texture::View(topLeft, list.Size(), surface.pitch / static_cast<int>(sizeof(Pixel)));
      isOnSurface = true;
      paintedOn = now;
      repainter.Forget();
    } else if (!paintsOnSurface && (picture.Size() != list.Size() || !source)) {
      picture = Texture(list.Size());
      source = Owned(SDL_CreateRGBSurfaceWithFormatFrom(picture.Row(0), picture.Width(), picture.Height(), 32,
                                                        picture.Width() * sizeof(Pixel), SDL_PIXELFORMAT_RGB888));
      isOnSurface = false;
      repainter.Forget();
    }
    // A picture painted in place goes to the window a slice of rows at a time, while the rest is painted.
    const bool showsAll = isNew || now != shown;
    early.clear();
    std::optional<RowsWatch> watch;
    if (isOnSurface && !showsAll) {
      watch.emplace(picture, [&](Texture::Rows rows) {
        const SDL_Rect slice{leftMargin, rows.first, picture.Width(), rows.end - rows.first};
        SDL_UpdateWindowSurfaceRects(&window, &slice, 1);
        early.push_back(rows);
      });
    }
    const std::vector<DrawList::Clip>& changes = repainter.Repaint(picture, list);
    isRepainted = true;
    watch.reset();

    if (showsAll) {
      shown = now;
      if (!isOnSurface) {
        SDL_FillRect(&surface, nullptr, SDL_MapRGB(surface.format, 0, 0, 0));
        SDL_Rect place{leftMargin, 0};
        SDL_BlitSurface(source.get(), nullptr, &surface, &place);
      }
      SDL_UpdateWindowSurface(&window);
      return;
    }
    if (changes.empty()) return;

    rects.clear();
    if (isOnSurface) {
      // Painted where the window shows it from: what is left are the changes in rows not shown yet.
      std::ranges::sort(early, {}, &Texture::Rows::first);
      for (const auto& [min, max] : changes) {
        int top = min.y;
        for (const Texture::Rows& shownRows : early) {
          if (shownRows.end <= top) continue;
          if (shownRows.first >= max.y) break;
          if (shownRows.first > top) rects.push_back({min.x + leftMargin, top, max.x - min.x, shownRows.first - top});
          top = shownRows.end;
        }
        if (top < max.y) rects.push_back({min.x + leftMargin, top, max.x - min.x, max.y - top});
      }
      if (rects.empty()) return;
      SDL_UpdateWindowSurfaceRects(&window, rects.data(), static_cast<int>(rects.size()));
      return;
    }
    for (const DrawList::Clip& change : changes) rects.push_back(RectOf(change, leftMargin));
    if (Fits(surface, picture.Size(), leftMargin) && !SDL_MUSTLOCK(&surface) &&
        surface.format->format == source->format->format) {
      // The surface's rows, as a picture: a whole new picture is several megabytes to copy.
      Texture shown = Texture::View(static_cast<Pixel*>(surface.pixels), {surface.w, surface.h},
                                    surface.pitch / static_cast<int>(sizeof(Pixel)));
      CopyBoxes(picture, shown, changes, leftMargin);
    } else {
      for (size_t index = 0; index < changes.size(); ++index) {
        SDL_Rect from = RectOf(changes[index], 0);
        SDL_BlitSurface(source.get(), &from, &surface, &rects[index]);
      }
    }
    SDL_UpdateWindowSurfaceRects(&window, rects.data(), static_cast<int>(rects.size()));
  }

  void ShowAllAgain() override { shown = {}; }

  bool PaintAhead(const DrawList& list, std::chrono::steady_clock::time_point deadline) override {
    // Only over the list as it was repainted: a present that failed left the one before in the repainter.
    return !isRepainted || repainter.PaintGroundAhead(list, deadline);
  }

 private:
  // What the window's surface holds of the picture.
  struct Shown {
    const SDL_Surface* surface = nullptr;
    int width = 0;
    int height = 0;
    int leftMargin = 0;
    Vector2Int picture{};
    bool operator==(const Shown&) const = default;
  };

  // A blit cuts off what falls beyond the surface, as the picture of a frame laid out before the
  // window shrank does; the plain copy, and painting in place, are only for a picture that fits.
  static bool Fits(const SDL_Surface& surface, Vector2Int size, int leftMargin) {
    return leftMargin >= 0 && leftMargin + size.x <= surface.w && size.y <= surface.h;
  }

  bool CanPaintOn(const SDL_Surface& surface, Vector2Int size, int leftMargin) const {
    return keepsPixels && Fits(surface, size, leftMargin) && !SDL_MUSTLOCK(&surface) && surface.pixels &&
           surface.format->format == SDL_PIXELFORMAT_RGB888 && surface.pitch % sizeof(Pixel) == 0;
  }

  SDL_Surface& Surface() {
    SDL_Surface* surface = SDL_GetWindowSurface(&window);
    if (!surface) throw std::runtime_error(SDL_GetError());
    return *surface;
  }

  SDL_Window& window;
  bool keepsPixels = false;
  // Whether the picture lies in the window's surface rather than in memory of its own.
  bool isOnSurface = false;
  Shown paintedOn;
  Texture picture{{0, 0}};
  SdlPointer<SDL_Surface> source;
  Repainter repainter;
  bool isRepainted = false;
  Shown shown;
  std::vector<SDL_Rect> rects;
  // The rows of this frame's picture that went to the window while it was painted.
  std::vector<Texture::Rows> early;
};

// Without a card SDL finds an emulated one, which starts slowly and takes a great deal of memory.
bool WantsGraphicsCard() {
  if (const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return chosen != std::string_view("software");
  std::error_code ignored;
  for (const char* device : {"/dev/dri", "/dev/nvidiactl", "/dev/dxg"}) {
    if (std::filesystem::exists(device, ignored)) return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<Presenter> Presenter::For(SDL_Window& window) {
  if (WantsGraphicsCard()) {
    SdlPointer<SDL_Renderer> renderer(
        SDL_CreateRenderer(&window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (renderer && SDL_SetRenderDrawBlendMode(renderer.get(), PremultipliedBlending()) == 0) {
      return std::make_unique<CardPresenter>(std::move(renderer));
    }
  }
  return std::make_unique<PainterPresenter>(window);
}
