// Owning pointers to SDL's objects. Only source files of host/ include this.
#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <stdexcept>

struct SdlDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  void operator()(SDL_RWops* stream) const { SDL_RWclose(stream); }
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

template <class T>
using SdlPointer = std::unique_ptr<T, SdlDeleter>;

// Takes over what an SDL call made, or throws SDL's reason for not making it.
template <class T>
SdlPointer<T> Owned(T* object) {
  if (!object) throw std::runtime_error(SDL_GetError());
  return SdlPointer<T>(object);
}
