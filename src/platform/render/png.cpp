/*
 * Writes 8-bit RGBA pixels, top row first, to a PNG file and reports failure through the return
 * value and a message.
 */
#include <cstdio>

#include "platform/render.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace ws {

bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& why) {
    // Widening to size_t before multiplying keeps large images from overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        why = "no pixels to write";
        return false;
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        why = "cannot write '" + file.string() + "'";
        return false;
    }
    return true;
}

} // namespace ws
