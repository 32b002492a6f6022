#include "plot/geometry.hpp"

namespace plot {

// Liang–Barsky clipping: the segment meets the box when some part of [0, 1] survives
// the four edge tests.
bool SegmentCrossesBox(Point from, Point to, const Box& box) {
  double dx = to.x - from.x;
  double dy = to.y - from.y;
  double enter = 0;
  double leave = 1;
  const double directions[4] = {-dx, dx, -dy, dy};
  const double distances[4] = {from.x - box.left, box.Right() - from.x, from.y - box.top, box.Bottom() - from.y};
  for (int edge = 0; edge < 4; ++edge) {
    if (directions[edge] == 0) {
      if (distances[edge] <= 0) return false;
      continue;
    }
    double t = distances[edge] / directions[edge];
    if (directions[edge] < 0) {
      enter = std::max(enter, t);
    } else {
      leave = std::min(leave, t);
    }
    if (enter >= leave) return false;
  }
  return true;
}

}  // namespace plot
