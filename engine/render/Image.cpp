/*
 * Averages regions of a read-back picture and writes it out as a PNG; an empty image gives a
 * default pixel or an error text.
 */
#include "engine/render/Image.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

Rgba8 Image::average(float x0, float y0, float x1, float y1) const {
    if (empty()) return {};
    const int ax = std::clamp(int(x0 * float(width_)), 0, width_ - 1);
    const int ay = std::clamp(int(y0 * float(height_)), 0, height_ - 1);
    // The end is exclusive and at least one past the start, so n is never zero. At width 10, 0.25
    // to 0.5 covers columns 2, 3 and 4, and 0.25 to 0.25 still covers column 2.
    const int bx = std::clamp(int(x1 * float(width_)), ax + 1, width_);
    const int by = std::clamp(int(y1 * float(height_)), ay + 1, height_);
    uint64_t sum[4] = {0, 0, 0, 0};
    for (int y = ay; y < by; ++y)
        for (int x = ax; x < bx; ++x) {
            const Rgba8& p = at(x, y);
            sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
        }
    const uint64_t n = uint64_t(bx - ax) * uint64_t(by - ay);
    return {uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n), uint8_t(sum[3] / n)};
}

std::string Image::savePng(const std::string& path) const {
    if (empty()) return "no frame has been drawn, nothing to write to " + path;
    // Cleared so that an error left by some earlier call is not reported as the reason for this
    // one.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
        const char* why = errno ? std::strerror(errno) : "write failed";
        return "cannot write the screenshot " + path + ": " + why;
    }
    return {};
}

}  // namespace engine
