#include "plot/picture_parts.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace plot {

void DrawMarker(Canvas& canvas, Point at, double radius, int cluster) {
  cairo_t* context = canvas.Context();
  switch (MarkerShapeOf(cluster)) {
    case MarkerShape::Circle:
      cairo_new_sub_path(context);
      cairo_arc(context, at.x, at.y, radius, 0, 2 * std::numbers::pi);
      break;
    case MarkerShape::Square:
      cairo_rectangle(context, at.x - radius * 0.9, at.y - radius * 0.9, radius * 1.8, radius * 1.8);
      break;
    case MarkerShape::Triangle:
      cairo_move_to(context, at.x, at.y - radius * 1.15);
      cairo_line_to(context, at.x + radius * 1.05, at.y + radius * 0.75);
      cairo_line_to(context, at.x - radius * 1.05, at.y + radius * 0.75);
      cairo_close_path(context);
      break;
    case MarkerShape::Diamond:
      cairo_move_to(context, at.x, at.y - radius * 1.25);
      cairo_line_to(context, at.x + radius * 1.25, at.y);
      cairo_line_to(context, at.x, at.y + radius * 1.25);
      cairo_line_to(context, at.x - radius * 1.25, at.y);
      cairo_close_path(context);
      break;
  }
  canvas.UseColour(ClusterColour(cluster));
  cairo_fill_preserve(context);
  canvas.UseColour(Ink);
  cairo_set_line_width(context, 0.6);
  cairo_stroke(context);
}

double DrawHeading(Canvas& canvas, const std::string& title, const std::string& note) {
  canvas.DrawText(title, {PageSide, 10}, TextStyle{.size = 13, .bold = true, .vertical = Align::Start});
  if (note.empty()) return 30;
  canvas.DrawText(note, {PageSide, 30}, TextStyle{.size = 10.5, .colour = QuietInk, .vertical = Align::Start});
  return 46;
}

int ClusterCount(const std::vector<int>& clusters) {
  return clusters.empty() ? 0 : std::max(0, *std::max_element(clusters.begin(), clusters.end()));
}

double DrawClusterKey(Canvas& canvas, const std::vector<int>& clusters, Point at, double right) {
  int count = ClusterCount(clusters);
  if (count == 0) return 0;
  TextStyle style{.size = 10.5, .vertical = Align::Centre};
  double lineHeight = 16;
  Box title = canvas.DrawText("Clusters:", {at.x, at.y + lineHeight / 2}, style);
  double x = title.Right() + 10;
  double y = at.y + lineHeight / 2;
  for (int cluster = 1; cluster <= count; ++cluster) {
    std::string number = std::to_string(cluster);
    double width = 14 + canvas.Measure(number, style).width + 10;
    if (x + width > right) {
      x = title.Right() + 10;
      y += lineHeight;
    }
    DrawMarker(canvas, {x + 5, y}, 4.5, cluster);
    canvas.DrawText(number, {x + 13, y}, style);
    x += width;
  }
  return y - at.y + lineHeight / 2;
}

std::string PercentText(double share) {
  if (!std::isfinite(share)) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", share * 100);
  return text;
}

}  // namespace plot
