/*
 * Converts between encoded pictures and tightly packed RGBA rows. Files go through libpng and
 * pictures in memory through stb_image; on failure the functions return false with a message, and
 * the readers leave `out` untouched.
 */
#include "engine/render/sdl/png_file.h"

#include <png.h>
#include <stb_image.h>

#include <cstring>
#include <limits>
#include <memory>

namespace fl {

bool read_png(const std::filesystem::path& file, RgbaImage& out, std::string& error) {
  png_image image;
  // libpng expects its control structure zeroed, apart from the version, before a read begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    error = image.message;
    return false;
  }
  // Chosen between the two read steps, because PNG_IMAGE_SIZE and the conversion both follow it;
  // here it makes 4 bytes a pixel.
  image.format = PNG_FORMAT_RGBA;
  RgbaImage result;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  result.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  out = std::move(result);
  return true;
}

bool decode_picture(const std::vector<unsigned char>& bytes, RgbaImage& out, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // stb_image takes the length as an int, so longer data is refused instead of being cut by the
  // cast.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    error = "no picture";
    return false;
  }
  // The final 4 asks for RGBA whatever the picture holds; `channels` receives the picture's own
  // count and goes unused.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4), stbi_image_free);
  if (!pixels) {
    error = stbi_failure_reason() ? stbi_failure_reason() : "not a PNG or JPEG picture";
    return false;
  }
  out.width = w, out.height = h;
  // Widening w first keeps the product out of int: 30000 × 30000 × 4 would overflow it.
  out.pixels.assign(pixels.get(), pixels.get() + static_cast<size_t>(w) * h * 4);
  return true;
}

bool write_png(const std::filesystem::path& file, const RgbaImage& img, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(img.width);
  image.height = static_cast<png_uint_32>(img.height);
  image.format = PNG_FORMAT_RGBA;
  // A row stride of 0 means rows without gaps, so `pixels` must hold width * height * 4 bytes.
  if (!png_image_write_to_file(&image, file.c_str(), 0, img.pixels.data(), 0, nullptr)) {
    error = image.message;
    return false;
  }
  return true;
}

}  // namespace fl
