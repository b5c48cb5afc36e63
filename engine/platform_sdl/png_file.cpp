// Screenshots through libpng's simplified writer: no image library is loaded for them.
#include "engine/platform_sdl/png_file.h"

#include <png.h>

#include <vector>

bool WritePngFile(const Soft::PixelView& pixels, const std::filesystem::path& path, std::string& error) {
  if (!pixels.pixels || pixels.width <= 0 || pixels.height <= 0) {
    error = "no frame to write";
    return false;
  }
  // Frame pixels are 0xAARRGGBB and opaque: packed as R, G, B bytes.
  std::vector<png_byte> rgb(static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 3);
  png_byte* out = rgb.data();
  for (int y = 0; y < pixels.height; ++y) {
    const Soft::Pixel* row = pixels.Row(y);
    for (int x = 0; x < pixels.width; ++x) {
      const Soft::Pixel p = row[x];
      *out++ = static_cast<png_byte>(p >> 16);
      *out++ = static_cast<png_byte>(p >> 8);
      *out++ = static_cast<png_byte>(p);
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixels.width);
  image.height = static_cast<png_uint_32>(pixels.height);
  image.format = PNG_FORMAT_RGB;
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  if (!ok) error = image.message[0] ? image.message : "the PNG writer failed";
  png_image_free(&image);
  return ok;
}
