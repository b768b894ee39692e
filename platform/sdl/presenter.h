#pragma once
// Shows the framebuffer in the window, on the main thread: the picture is
// copied out, turned into ARGB and uploaded only when it changed, and scaled
// to the window by picture_layout's rules. Nothing is drawn while nothing
// changed.

#include <SDL_render.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/sdl/picture_layout.h"

namespace platform::sdl {

struct Presenter {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture_texture = nullptr;  // the picture at its own size
  Size picture_texture_size;
  SDL_Texture* prescaled_texture = nullptr;  // the whole-factor prescale
  Size prescaled_texture_size;
  Picture copy;
  std::vector<uint32_t> argb;
  std::optional<uint64_t> shown_version;  // nothing: the picture must be uploaded
  bool redraw = true;                     // the window needs drawing again
};

// Draws and presents the picture when it or the window changed; whether it did.
bool present_if_changed(Presenter& presenter);

// One palette entry as an opaque ARGB8888 pixel.
uint32_t argb_from_rgb6(Rgb6 colour);

// Every pixel of `picture` through its palette; colour numbers above 15 use
// their low four bits, as the display's 16 colours do.
void convert_picture(const Picture& picture, std::vector<uint32_t>& argb);

// Drops the textures (at the end, or when the renderer lost them); the next
// presentation makes them afresh.
void release_textures(Presenter& presenter);

}  // namespace platform::sdl
