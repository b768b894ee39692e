#pragma once
// Shows the framebuffer in the window, on the main thread, scaled to the
// window by picture_layout's rules. Nothing is drawn while nothing changed.
// Under the x11 driver without a graphics renderer the picture is scaled in
// software (platform/picture_scaling.h) into the window's pixel format, and
// only the window pixels over changed picture pixels are scaled and sent
// again (x11_picture.h). Otherwise SDL's renderer draws it: the picture
// is turned into ARGB and uploaded only where it changed, and a renderer
// that keeps the window's picture between frames (SDL's software renderer)
// draws again only the changed rows of a whole-factor picture.

#include <SDL_render.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/picture_layout.h"
#include "platform/picture_scaling.h"
#include "platform/sdl/x11_picture.h"

namespace platform::sdl {

struct Presenter {
  SDL_Window* window = nullptr;
  X11Picture* x11 = nullptr;  // the software path; nullptr when the renderer draws
  Scaling scaling;
  Size window_size;  // the window's size at the software path's last frame
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture_texture = nullptr;  // the picture at its own size
  Size picture_texture_size;
  bool texture_filled = false;               // the texture holds the whole copy
  SDL_Texture* prescaled_texture = nullptr;  // the whole-factor prescale
  Size prescaled_texture_size;
  Picture copy;
  std::vector<uint8_t> changed_rows;        // per row of the copy: changed since the last frame
  std::vector<ColumnSpan> changed_columns;  // per row of the copy: its changed pixels
  std::vector<RowRun> uploaded;             // the rows uploaded for this frame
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

// Drops the textures (at the end, or when the renderer lost them); the next
// presentation makes them afresh.
void release_textures(Presenter& presenter);

}  // namespace platform::sdl
