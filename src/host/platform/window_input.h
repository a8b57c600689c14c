// Turns the window's mouse, touch, key and text events into the game's input.
#pragma once

union SDL_Event;
struct SDL_Window;

// Events of any other kind are passed by.
void FeedInput(const SDL_Event& event, SDL_Window& window);
