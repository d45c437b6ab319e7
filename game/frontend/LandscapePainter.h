#pragma once
// The game's own pictures of its three environments, painted pixel by pixel: a sky with its
// sun, layers of hills or peaks or dunes fading into the haze, trees, rocks or cacti in front,
// and a rider's track winding in. The splash screen and the loading screens show them; each is
// painted once per size and kept.
#include <memory>

namespace engine::ui {
class Texture;
}

namespace game::LandscapePainter {

inline constexpr int kPictures = 3;  // forest, snowy mountains, desert, by map index

// The picture of map `map` (0..2), `width` x `height` pixels.
std::shared_ptr<engine::ui::Texture> Paint(int map, int width = 960, int height = 540);
// Whether that picture has been painted already (so showing it costs nothing).
bool Painted(int map, int width = 960, int height = 540);
// Starts painting the three pictures at that size on other cores; `Paint` then waits for one
// that is not finished yet instead of painting it again.
void PaintAhead(int width = 960, int height = 540);

}  // namespace game::LandscapePainter
