#pragma once
// Shows the framebuffer in the window, on the main thread: the picture is
// copied out, turned into ARGB and uploaded only where it changed, and scaled
// to the window by picture_layout's rules. Nothing is drawn while nothing
// changed. With a renderer that keeps the window's picture between frames
// (SDL's software renderer) only the changed rows are scaled and drawn again.

#include <SDL_render.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/picture_layout.h"

namespace platform::sdl {

// Rows first to first + count - 1 of the picture.
struct RowRun {
  int first = 0;
  int count = 0;
};

struct Presenter {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture_texture = nullptr;  // the picture at its own size
  Size picture_texture_size;
  bool texture_filled = false;               // the texture holds the whole copy
  SDL_Texture* prescaled_texture = nullptr;  // the whole-factor prescale
  Size prescaled_texture_size;
  Picture copy;
  std::vector<uint8_t> changed_rows;  // per row of the copy: changed since the last frame
  std::vector<RowRun> uploaded;       // the rows uploaded for this frame
  std::vector<uint32_t> argb;
  std::optional<bool> keeps_frame;        // the renderer keeps the window's picture
  std::optional<uint64_t> shown_version;  // nothing: the picture must be uploaded
  bool redraw = true;                     // the whole window needs drawing again
};

// Draws and presents the picture when it or the window changed; whether it did.
bool present_if_changed(Presenter& presenter);

// One palette entry as an opaque ARGB8888 pixel.
uint32_t argb_from_rgb6(Rgb6 colour);

// Every pixel of `picture` through its palette; colour numbers above 15 use
// their low four bits, as the display's 16 colours do.
void convert_picture(const Picture& picture, std::vector<uint32_t>& argb);

// The same for the rows of `run` alone, into an `argb` of the whole picture's size.
void convert_rows(const Picture& picture, RowRun run, std::vector<uint32_t>& argb);

// The runs of consecutive rows marked in `changed`.
std::vector<RowRun> row_runs(const std::vector<uint8_t>& changed);

// Drops the textures (at the end, or when the renderer lost them); the next
// presentation makes them afresh.
void release_textures(Presenter& presenter);

}  // namespace platform::sdl
