// Writing the frame in memory as a PNG file (screenshots), with the PNG library the font stack loads anyway.
#pragma once

#include <filesystem>
#include <string>

#include "engine/render/soft_canvas.h"

// The pixels as an 8-bit RGB picture; false with the reason in `error` when it cannot be written.
bool WritePngFile(const Soft::PixelView& pixels, const std::filesystem::path& path, std::string& error);
