// The colours of the pictures. Clusters take the Okabe–Ito colours, which readers with
// any common colour-vision deficiency can tell apart; proportions take the viridis ramp,
// which is even in lightness, prints in grey and is safe for the same readers.
#pragma once

namespace plot {

struct Colour {
  double red = 0;
  double green = 0;
  double blue = 0;
};

constexpr Colour Ink{0.13, 0.13, 0.13};        // text, axes, unclustered points
constexpr Colour QuietInk{0.45, 0.45, 0.45};   // leader lines, tick marks, notes
constexpr Colour GridLine{0.88, 0.88, 0.88};
constexpr Colour Paper{1, 1, 1};
constexpr Colour NoDataFill{0.86, 0.86, 0.86};  // a grey no ramp colour comes near
constexpr Colour NoDataMark{0.55, 0.55, 0.55};

// The colour of cluster `cluster` (from 1); 0 or less is "in no cluster" (Ink). Past the
// seventh cluster the colours repeat; MarkerShapeOf tells those clusters apart.
Colour ClusterColour(int cluster);

enum class MarkerShape { Circle, Square, Triangle, Diamond };

// The marker of cluster `cluster`: circles for the first seven, then the next shape.
MarkerShape MarkerShapeOf(int cluster);

// The viridis colour at `value` from 0 to 1 (clamped).
Colour Viridis(double value);

}  // namespace plot
