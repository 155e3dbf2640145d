#pragma once
// RGBA pictures in PNG files, through libpng's simplified interface, and pictures carried inside
// model files.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fl {

// 8-bit RGBA, rows from the top.
struct RgbaImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4

  const std::uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Reads any PNG as RGBA. Returns false and sets `error` when the file is missing or not a PNG.
bool read_png(const std::filesystem::path& file, RgbaImage& out, std::string& error);
// Decodes a picture held in memory (PNG or JPEG, as model files carry them) as RGBA. Returns false
// and sets `error` when the bytes are not a picture it can read.
bool decode_picture(const std::vector<unsigned char>& bytes, RgbaImage& out, std::string& error);
// Writes the image; returns false and sets `error` when the file cannot be written.
bool write_png(const std::filesystem::path& file, const RgbaImage& image, std::string& error);

}  // namespace fl
