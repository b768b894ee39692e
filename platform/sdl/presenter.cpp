/*
 * Brings the framebuffer's latest picture to the window, by one of two paths that
 * present_if_changed chooses between. Both refresh the presenter's own copy through update_copy,
 * which also reports what changed, and then draw from that copy alone. The renderer path converts
 * changed rows to ARGB, uploads them to a texture and draws that; the X11 path scales straight
 * from the indexed copy into bands. The presenter carries the state from frame to frame:
 * shown_version says which picture the copy holds, and redraw asks for the whole window even when
 * the picture is the same.
 */
#include "platform/sdl/presenter.h"

#include <array>

#include "platform/backend.h"
#include "platform/sdl/main_wake.h"
#include "platform/sdl/window_look.h"

namespace platform::sdl {
namespace {

// Takes the pointer by reference and clears it, so that a second call does nothing and
// texture_of_size knows to create a new texture.
void destroy(SDL_Texture*& texture) {
  if (texture != nullptr) SDL_DestroyTexture(texture);
  texture = nullptr;
}

// Makes `texture` `size` pixels large unless it is already; nullptr on failure.
SDL_Texture* texture_of_size(Presenter& presenter, SDL_Texture*& texture, Size& texture_size,
                             Size size, SDL_TextureAccess access, SDL_ScaleMode scaling) {
  // A reused texture keeps the scale mode it was created with, since the mode is set only below.
  if (texture != nullptr && texture_size == size) return texture;
  destroy(texture);
  texture = SDL_CreateTexture(presenter.renderer, SDL_PIXELFORMAT_ARGB8888, access, size.width,
                              size.height);
  if (texture == nullptr) return nullptr;
  SDL_SetTextureScaleMode(texture, scaling);
  texture_size = size;
  return texture;
}

// Converts and uploads the rows that changed since the last frame, or the
// whole picture into a new texture; notes the rows uploaded.
void upload_picture(Presenter& presenter) {
  const Picture& picture = presenter.copy;
  presenter.uploaded.clear();
  if (picture.width == 0 || picture.height == 0) return;
  const Size size{picture.width, picture.height};
  // Decided before texture_of_size, which overwrites the remembered size. A new texture holds no
  // picture yet, so uploading only the changed rows would leave the others undefined.
  if (presenter.picture_texture == nullptr || presenter.picture_texture_size != size)
    presenter.texture_filled = false;
  SDL_Texture* texture =
      texture_of_size(presenter, presenter.picture_texture, presenter.picture_texture_size, size,
                      SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest);
  if (texture == nullptr) return;
  const int pitch = picture.width * static_cast<int>(sizeof(uint32_t));
  if (!presenter.texture_filled) {
    convert_picture(picture, presenter.argb);
    SDL_UpdateTexture(texture, nullptr, presenter.argb.data(), pitch);
    presenter.texture_filled = true;
    presenter.uploaded.push_back({0, picture.height});
    return;
  }
  // The pitch stays that of a full row, as runs span the picture's width. For a picture 640 wide,
  // the run {10, 3} starts at pixel 6400 of argb and sends three rows of 2560 bytes.
  for (const RowRun run : row_runs(presenter.changed_rows)) {
    convert_rows(picture, run, presenter.argb);
    const SDL_Rect rows{0, run.first, picture.width, run.count};
    SDL_UpdateTexture(
        texture, &rows,
        presenter.argb.data() + static_cast<size_t>(run.first) * static_cast<size_t>(picture.width),
        pitch);
    presenter.uploaded.push_back(run);
  }
}

// The prescaled picture for sharp bilinear scaling; nullptr when the renderer
// cannot draw into textures (the picture is then scaled linearly alone).
SDL_Texture* prescale(Presenter& presenter, Size size) {
  if (!SDL_RenderTargetSupported(presenter.renderer)) return nullptr;
  SDL_Texture* target =
      texture_of_size(presenter, presenter.prescaled_texture, presenter.prescaled_texture_size,
                      size, SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear);
  // From here on drawing goes into the texture, until the target is set back to the window below;
  // without that step the caller's copy would never reach the window.
  if (target == nullptr || SDL_SetRenderTarget(presenter.renderer, target) != 0) return nullptr;
  SDL_RenderCopy(presenter.renderer, presenter.picture_texture, nullptr, nullptr);
  SDL_SetRenderTarget(presenter.renderer, nullptr);
  return target;
}

// Whether the renderer draws into a window picture that stays between frames,
// so that a frame may redraw only what changed.
bool renderer_keeps_frame(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

PictureLayout picture_layout(const Presenter& presenter) {
  Size window;
  // The size in pixels, which on a high-density display can be larger than the window's size.
  SDL_GetRendererOutputSize(presenter.renderer, &window.width, &window.height);
  return layout_picture(window, {presenter.copy.width, presenter.copy.height}, picture_fit());
}

SDL_Rect to_sdl(const Rect& rect) {
  return {rect.x, rect.y, rect.width, rect.height};
}

void draw_picture(Presenter& presenter, const PictureLayout& layout) {
  const SDL_Rect target = to_sdl(layout.target);
  SDL_Texture* picture_texture = presenter.picture_texture;
  if (layout.filter == Filter::nearest) {
    SDL_RenderCopy(presenter.renderer, picture_texture, nullptr, &target);
  } else if (SDL_Texture* prescaled = prescale(presenter, layout.prescaled)) {
    SDL_RenderCopy(presenter.renderer, prescaled, nullptr, &target);
  } else {
    // Without render targets: one linear step from the picture itself.
    SDL_SetTextureScaleMode(picture_texture, SDL_ScaleModeLinear);
    SDL_RenderCopy(presenter.renderer, picture_texture, nullptr, &target);
    // Put back because the texture outlives this frame and its mode is otherwise set only at
    // creation; a later nearest frame would come out blurred.
    SDL_SetTextureScaleMode(picture_texture, SDL_ScaleModeNearest);
  }
}

// Only the uploaded rows, each scaled by the whole factor onto its place.
void draw_rows(Presenter& presenter, const PictureLayout& layout) {
  const Picture& picture = presenter.copy;
  for (const RowRun run : presenter.uploaded) {
    const SDL_Rect source{0, run.first, picture.width, run.count};
    // Both edges are worked out from the picture's top, multiplying before dividing. With a
    // 480-row picture drawn 960 high from y = 40, the run {10, 3} gets top 40 + 20 = 60 and bottom
    // 40 + 26 = 66, so its three rows fill six.
    const int top = layout.target.y + run.first * layout.target.height / picture.height;
    const int bottom =
        layout.target.y + (run.first + run.count) * layout.target.height / picture.height;
    const SDL_Rect target{layout.target.x, top, layout.target.width, bottom - top};
    SDL_RenderCopy(presenter.renderer, presenter.picture_texture, &source, &target);
  }
}

void draw_frame(Presenter& presenter) {
  const Picture& picture = presenter.copy;
  const bool shown =
      picture.width > 0 && picture.height > 0 && presenter.picture_texture != nullptr;
  const PictureLayout layout = shown ? picture_layout(presenter) : PictureLayout{};
  // Asked of the renderer once, at the first frame, and remembered.
  if (!presenter.keeps_frame) presenter.keeps_frame = renderer_keeps_frame(presenter.renderer);
  // Drawing rows alone needs the last frame still in place, black surroundings included. It is
  // also limited to nearest scaling, because a linear filter mixes neighbouring rows and a changed
  // row would alter pixels outside its own strip.
  if (shown && !presenter.redraw && *presenter.keeps_frame && layout.filter == Filter::nearest) {
    draw_rows(presenter, layout);
    return;
  }
  SDL_SetRenderDrawColor(presenter.renderer, 0, 0, 0, 255);
  SDL_RenderClear(presenter.renderer);
  if (shown) draw_picture(presenter, layout);
}

// The software path: the window's pixels over changed picture pixels scaled
// and sent, a band at a time; everything after a new size, palette, window
// size or an exposure, the bands around the picture filled black.
void present_in_software(Presenter& presenter, uint64_t version) {
  // Read before redraw is cleared below. When the version is unchanged, present_if_changed got
  // here only because redraw was set, so the whole area is drawn and the row and column lists left
  // from an earlier frame go unused.
  bool whole = presenter.redraw || !presenter.shown_version;
  if (presenter.shown_version != version) {
    if (platform::framebuffer().update_copy(presenter.copy, presenter.changed_rows,
                                            &presenter.changed_columns))
      whole = true;
    presenter.shown_version = version;
    note_presented(version);
  }
  presenter.redraw = false;
  Size window;
  SDL_GetWindowSizeInPixels(presenter.window, &window.width, &window.height);
  const Picture& picture = presenter.copy;
  const Size source{picture.width, picture.height};
  // The start-up text screen (0 x 0) is black.
  const Rect area = source.width > 0 && source.height > 0
                        ? layout_picture(window, source, picture_fit()).target
                        : Rect{};
  if (window != presenter.window_size) whole = true;
  presenter.window_size = window;
  if (set_scaling(presenter.scaling, source, {area.width, area.height})) whole = true;
  X11Picture& shown = *presenter.x11;
  if (whole)
    for (const Rect& band : uncovered(window, area)) fill_x11_black(shown, band);
  // These parts count from the picture area's corner, not the window's; area.x and area.y are
  // added only when a band is sent.
  const std::vector<Rect> parts =
      whole
          ? std::vector<Rect>{{0, 0, area.width, area.height}}
          : target_areas_over(presenter.scaling, presenter.changed_rows, presenter.changed_columns);
  const PixelColours colours = xrgb_colours(picture.palette);
  // Band by band: the band holds as many rows of a part as fit.
  const int rows = size_x11_band(shown, area.width);
  for (const Rect& part : parts) {
    // A part 250 high with room for 100 rows goes out as bands of 100, 100 and 50. With no picture
    // the single part is 0 high and nothing is sent.
    for (int y = part.y; y < part.y + part.height; y += rows) {
      const Rect band{part.x, y, part.width, std::min(rows, part.y + part.height - y)};
      scale_area(picture, colours, presenter.scaling, band, shown.band.data(),
                 static_cast<size_t>(shown.band_width));
      put_x11_band(shown, band.width, band.height, area.x + band.x, area.y + band.y);
    }
  }
  flush_x11(shown);
}

}  // namespace

uint32_t argb_from_rgb6(Rgb6 colour) {
  return 0xFF000000u | rgb_from_rgb6(colour);
}

void convert_picture(const Picture& picture, std::vector<uint32_t>& argb) {
  convert_rows(picture, {0, picture.height}, argb);
}

// The palette is converted once per call, then each pixel is a lookup: colour number 0x1F is
// masked to 15. Rows outside the run are left as they were, and the resize changes nothing while
// the picture keeps its size.
void convert_rows(const Picture& picture, RowRun run, std::vector<uint32_t>& argb) {
  std::array<uint32_t, 16> colours{};
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = argb_from_rgb6(picture.palette[i]);
  argb.resize(picture.pixels.size());
  const size_t width = static_cast<size_t>(picture.width);
  const size_t end = static_cast<size_t>(run.first + run.count) * width;
  for (size_t i = static_cast<size_t>(run.first) * width; i < end; ++i)
    argb[i] = colours[picture.pixels[i] & 0x0F];
}

bool present_if_changed(Presenter& presenter) {
  // Read before the copy is made: if the picture changes in between, the older number is recorded
  // and the next call presents again, rather than missing the change.
  const uint64_t version = platform::framebuffer().version();
  if (presenter.shown_version == version && !presenter.redraw) return false;
  if (presenter.x11 != nullptr) {
    present_in_software(presenter, version);
    return true;
  }
  presenter.uploaded.clear();
  if (presenter.shown_version != version) {
    // A new size or palette changes every pixel of the window.
    if (platform::framebuffer().update_copy(presenter.copy, presenter.changed_rows))
      presenter.redraw = true;
    upload_picture(presenter);
    presenter.shown_version = version;
    note_presented(version);
  }
  draw_frame(presenter);
  SDL_RenderPresent(presenter.renderer);
  presenter.redraw = false;
  return true;
}

// Resetting shown_version gets the next call past its version check, and texture_filled makes it
// upload every row even if update_copy reports none changed. The prescaled texture needs no such
// flag, as prescale draws it anew at each use.
void release_textures(Presenter& presenter) {
  destroy(presenter.picture_texture);
  presenter.texture_filled = false;
  destroy(presenter.prescaled_texture);
  presenter.shown_version.reset();
  presenter.redraw = true;
}

}  // namespace platform::sdl
