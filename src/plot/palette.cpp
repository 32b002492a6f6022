#include "plot/palette.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace plot {

namespace {

constexpr Colour FromBytes(int red, int green, int blue) { return {red / 255.0, green / 255.0, blue / 255.0}; }

// Okabe and Ito's colours without black, which marks "no cluster", and with yellow last,
// as it is the faintest on white paper.
constexpr std::array<Colour, 7> ClusterColours = {
    FromBytes(230, 159, 0),    // orange
    FromBytes(86, 180, 233),   // sky blue
    FromBytes(0, 158, 115),    // bluish green
    FromBytes(213, 94, 0),     // vermillion
    FromBytes(0, 114, 178),    // blue
    FromBytes(204, 121, 167),  // reddish purple
    FromBytes(240, 228, 66),   // yellow
};

// Viridis at eleven even steps from 0 to 1 (R's viridis(11)); the colours between are
// interpolated.
constexpr std::array<Colour, 11> ViridisSteps = {
    FromBytes(68, 1, 84), FromBytes(72, 37, 118), FromBytes(65, 68, 135), FromBytes(53, 96, 141),
    FromBytes(42, 120, 142), FromBytes(33, 144, 140), FromBytes(34, 168, 132), FromBytes(67, 191, 113),
    FromBytes(122, 209, 81), FromBytes(187, 223, 39), FromBytes(253, 231, 37),
};

}  // namespace

Colour ClusterColour(int cluster) {
  if (cluster <= 0) return Ink;
  return ClusterColours[static_cast<std::size_t>(cluster - 1) % ClusterColours.size()];
}

MarkerShape MarkerShapeOf(int cluster) {
  if (cluster <= 0) return MarkerShape::Circle;
  return static_cast<MarkerShape>((static_cast<std::size_t>(cluster - 1) / ClusterColours.size()) % 4);
}

Colour Viridis(double value) {
  if (std::isnan(value)) value = 0;
  double at = std::clamp(value, 0.0, 1.0) * (ViridisSteps.size() - 1);
  std::size_t low = std::min(static_cast<std::size_t>(at), ViridisSteps.size() - 2);
  double share = at - static_cast<double>(low);
  const Colour& a = ViridisSteps[low];
  const Colour& b = ViridisSteps[low + 1];
  return {a.red + (b.red - a.red) * share, a.green + (b.green - a.green) * share, a.blue + (b.blue - a.blue) * share};
}

}  // namespace plot
