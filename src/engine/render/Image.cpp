/*
 * Writes an image to disk as an RGBA PNG, after checking that its buffer covers its stated size.
 */
#include "engine/render/Image.h"

// Static, so another module that also builds stb_image_write links without clashes.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

bool Image::SavePng(const std::string& path, std::string& error) const {
    // The product is computed in size_t, so large dimensions do not overflow int. A 2 x 3 image
    // needs 24 bytes.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height * 4) {
        error = "Image:: nothing to write to " + path;
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        error = "Image:: cannot write " + path;
        return false;
    }
    return true;
}

} // namespace engine
