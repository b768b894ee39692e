#include "platform/sdl/presenter.h"

#include <array>

#include "platform/backend.h"
#include "platform/sdl/main_wake.h"
#include "platform/sdl/window_look.h"

namespace platform::sdl {
namespace {

void destroy(SDL_Texture*& texture) {
  if (texture != nullptr) SDL_DestroyTexture(texture);
  texture = nullptr;
}

// Makes `texture` `size` pixels large unless it is already; nullptr on failure.
SDL_Texture* texture_of_size(Presenter& presenter, SDL_Texture*& texture, Size& texture_size,
                             Size size, SDL_TextureAccess access, SDL_ScaleMode scaling) {
  if (texture != nullptr && texture_size == size) return texture;
  destroy(texture);
  texture = SDL_CreateTexture(presenter.renderer, SDL_PIXELFORMAT_ARGB8888, access, size.width,
                              size.height);
  if (texture == nullptr) return nullptr;
  SDL_SetTextureScaleMode(texture, scaling);
  texture_size = size;
  return texture;
}

void upload_picture(Presenter& presenter) {
  const Picture& picture = presenter.copy;
  if (picture.width == 0 || picture.height == 0) return;
  convert_picture(picture, presenter.argb);
  SDL_Texture* texture = texture_of_size(
      presenter, presenter.picture_texture, presenter.picture_texture_size,
      {picture.width, picture.height}, SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest);
  if (texture == nullptr) return;
  SDL_UpdateTexture(texture, nullptr, presenter.argb.data(),
                    picture.width * static_cast<int>(sizeof(uint32_t)));
}

// The prescaled picture for sharp bilinear scaling; nullptr when the renderer
// cannot draw into textures (the picture is then scaled linearly alone).
SDL_Texture* prescale(Presenter& presenter, Size size) {
  if (!SDL_RenderTargetSupported(presenter.renderer)) return nullptr;
  SDL_Texture* target =
      texture_of_size(presenter, presenter.prescaled_texture, presenter.prescaled_texture_size,
                      size, SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear);
  if (target == nullptr || SDL_SetRenderTarget(presenter.renderer, target) != 0) return nullptr;
  SDL_RenderCopy(presenter.renderer, presenter.picture_texture, nullptr, nullptr);
  SDL_SetRenderTarget(presenter.renderer, nullptr);
  return target;
}

void draw_picture(Presenter& presenter) {
  const Picture& picture = presenter.copy;
  if (picture.width == 0 || picture.height == 0 || presenter.picture_texture == nullptr) return;
  Size window;
  SDL_GetRendererOutputSize(presenter.renderer, &window.width, &window.height);
  const PictureLayout layout = layout_picture(window, {picture.width, picture.height},
                                              picture_fit(SDL_RenderGetWindow(presenter.renderer)));
  const SDL_Rect target{layout.target.x, layout.target.y, layout.target.width,
                        layout.target.height};
  SDL_Texture* picture_texture = presenter.picture_texture;
  if (layout.filter == Filter::nearest) {
    SDL_RenderCopy(presenter.renderer, picture_texture, nullptr, &target);
  } else if (SDL_Texture* prescaled = prescale(presenter, layout.prescaled)) {
    SDL_RenderCopy(presenter.renderer, prescaled, nullptr, &target);
  } else {
    // Without render targets: one linear step from the picture itself.
    SDL_SetTextureScaleMode(picture_texture, SDL_ScaleModeLinear);
    SDL_RenderCopy(presenter.renderer, picture_texture, nullptr, &target);
    SDL_SetTextureScaleMode(picture_texture, SDL_ScaleModeNearest);
  }
}

}  // namespace

uint32_t argb_from_rgb6(Rgb6 colour) {
  return 0xFF000000u | rgb_from_rgb6(colour);
}

void convert_picture(const Picture& picture, std::vector<uint32_t>& argb) {
  std::array<uint32_t, 16> colours{};
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = argb_from_rgb6(picture.palette[i]);
  argb.resize(picture.pixels.size());
  for (size_t i = 0; i < picture.pixels.size(); ++i) argb[i] = colours[picture.pixels[i] & 0x0F];
}

bool present_if_changed(Presenter& presenter) {
  const uint64_t version = platform::framebuffer().version();
  if (presenter.shown_version == version && !presenter.redraw) return false;
  if (presenter.shown_version != version) {
    platform::framebuffer().copy_to(presenter.copy);
    upload_picture(presenter);
    presenter.shown_version = version;
    note_presented(version);
  }
  SDL_SetRenderDrawColor(presenter.renderer, 0, 0, 0, 255);
  SDL_RenderClear(presenter.renderer);
  draw_picture(presenter);
  SDL_RenderPresent(presenter.renderer);
  presenter.redraw = false;
  return true;
}

void release_textures(Presenter& presenter) {
  destroy(presenter.picture_texture);
  destroy(presenter.prescaled_texture);
  presenter.shown_version.reset();
  presenter.redraw = true;
}

}  // namespace platform::sdl
