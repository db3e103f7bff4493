#pragma once
// Pixels read back from a frame: RGBA8, the top row first (as in a PNG).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    // x from the left, y from the top.
    std::array<std::uint8_t, 4> At(int x, int y) const {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                         static_cast<std::size_t>(x)) *
                                        4];
        return {p[0], p[1], p[2], p[3]};
    }
    bool empty() const { return pixels.empty(); }
    // False with `error` set when the file cannot be written.
    bool SavePng(const std::string& path, std::string& error) const;
};

} // namespace engine
