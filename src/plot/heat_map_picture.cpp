// The heat map: the proportion of subjects who sorted each pair together, rows and
// columns in the dendrogram's leaf order so that clusters show as dark blocks on the
// diagonal, a colour scale beside it, and pairs without data marked apart.
#include <algorithm>
#include <cmath>
#include <string>

#include "plot/axis_ticks.hpp"
#include "plot/picture_parts.hpp"
#include "plot/pictures.hpp"

namespace plot {

namespace {

constexpr double LargestNameSize = 11;
constexpr double SmallestNameSize = 4;
constexpr double ScaleWidth = 16;
constexpr double ScaleSpace = 86;  // the colour scale with its ticks and titles

// Proportions run from light (never together) to dark (always together).
Colour ProportionColour(double proportion) { return Viridis(1 - proportion); }

// The cell at `row` and `column`. Cells of a few units or more start and end on whole
// units, so that neighbours meet edge to edge and no seam of paper shows between them.
Box CellBox(double left, double top, double cell, std::size_t row, std::size_t column) {
  auto edge = [cell](double origin, std::size_t index) {
    double at = origin + cell * static_cast<double>(index);
    return cell >= 3 ? std::round(at) : at;
  };
  double x = edge(left, column);
  double y = edge(top, row);
  return {x, y, edge(left, column + 1) - x, edge(top, row + 1) - y};
}

void CheckHeatMap(const HeatMapInput& heatMap) {
  std::size_t count = heatMap.names.size();
  if (heatMap.proportions.size() != count * count || heatMap.order.size() != count ||
      (!heatMap.clusters.empty() && heatMap.clusters.size() != count)) {
    throw PictureError("the heat map's matrix does not match its " + std::to_string(count) + " stimuli");
  }
  std::vector<bool> seen(count, false);
  for (int stimulus : heatMap.order) {
    if (stimulus < 1 || static_cast<std::size_t>(stimulus) > count || seen[stimulus - 1]) {
      throw PictureError("the heat map's order does not name every stimulus once");
    }
    seen[stimulus - 1] = true;
  }
}

void DrawNoDataCell(Canvas& canvas, const Box& cell) {
  cairo_t* context = canvas.Context();
  cairo_rectangle(context, cell.left, cell.top, cell.width, cell.height);
  canvas.UseColour(NoDataFill);
  cairo_fill(context);
  if (cell.width >= 4) canvas.Line({cell.left, cell.Bottom()}, {cell.Right(), cell.top}, NoDataMark, 0.8);
}

void DrawColourScale(Canvas& canvas, double left, double top, double height) {
  cairo_t* context = canvas.Context();
  cairo_pattern_t* ramp = cairo_pattern_create_linear(0, top + height, 0, top);
  for (int step = 0; step <= 20; ++step) {
    double value = step / 20.0;
    Colour colour = ProportionColour(value);
    cairo_pattern_add_color_stop_rgb(ramp, value, colour.red, colour.green, colour.blue);
  }
  cairo_rectangle(context, left, top, ScaleWidth, height);
  cairo_set_source(context, ramp);
  cairo_fill_preserve(context);
  cairo_pattern_destroy(ramp);
  canvas.UseColour(QuietInk);
  cairo_set_line_width(context, 0.6);
  cairo_stroke(context);
  TextStyle tick{.size = 10, .colour = Ink};
  for (int quarter = 0; quarter <= 4; ++quarter) {
    double y = top + height - height * quarter / 4;
    canvas.Line({left + ScaleWidth, y}, {left + ScaleWidth + 3, y}, QuietInk, 0.6);
    canvas.DrawText(TickText(quarter / 4.0, 0.01), {left + ScaleWidth + 5, y}, tick);
  }
  TextStyle title{.size = 10.5, .horizontal = Align::Centre, .vertical = Align::Centre, .upright = true};
  canvas.DrawText("proportion sorted together", {left + ScaleWidth + 50, top + height / 2}, title);
  DrawNoDataCell(canvas, {left, top + height + 12, ScaleWidth, ScaleWidth});
  canvas.DrawText("no data", {left + ScaleWidth + 5, top + height + 12 + ScaleWidth / 2}, tick);
}

}  // namespace

void DrawHeatMap(const HeatMapInput& heatMap, PictureFormat format, PageSize size, std::ostream& out) {
  CheckHeatMap(heatMap);
  Canvas canvas(format, size, out);
  const double width = size.width;
  const double height = size.height;
  const double side = PageSide;
  const std::size_t count = heatMap.names.size();

  const double top = DrawHeading(canvas, "Proportion of subjects who sorted each pair together",
                                 "Rows and columns in the dendrogram's leaf order; the clusters outlined") + 6;

  // The names' size sets the room they need, which sets the cells' size: twice round
  // settles it.
  TextStyle name{.size = LargestNameSize};
  double cell = 0;
  double nameRoom = 0;
  for (int round = 0; round < 2; ++round) {
    nameRoom = 0;
    for (const std::string& text : heatMap.names) nameRoom = std::max(nameRoom, canvas.Measure(text, name).width);
    nameRoom += 6;
    double across = (width - 2 * side - nameRoom - ScaleSpace) / static_cast<double>(std::max<std::size_t>(count, 1));
    double down = (height - top - side - nameRoom) / static_cast<double>(std::max<std::size_t>(count, 1));
    cell = std::max(std::min(across, down), 0.5);
    name.size = std::clamp(cell * 0.8, SmallestNameSize, LargestNameSize);
  }
  const double left = side + nameRoom;
  const double matrixTop = top + nameRoom;
  const double matrixSide = cell * static_cast<double>(count);

  cairo_t* context = canvas.Context();
  for (std::size_t row = 0; row < count; ++row) {
    for (std::size_t column = 0; column < count; ++column) {
      std::size_t i = static_cast<std::size_t>(heatMap.order[row] - 1);
      std::size_t j = static_cast<std::size_t>(heatMap.order[column] - 1);
      double proportion = heatMap.proportions[i * count + j];
      Box box = CellBox(left, matrixTop, cell, row, column);
      if (std::isnan(proportion)) {
        DrawNoDataCell(canvas, box);
        continue;
      }
      cairo_rectangle(context, box.left, box.top, box.width, box.height);
      canvas.UseColour(ProportionColour(proportion));
      cairo_fill(context);
    }
  }

  // The clusters: runs of one cluster along the leaf order, outlined on the diagonal.
  if (!heatMap.clusters.empty()) {
    std::size_t start = 0;
    for (std::size_t place = 1; place <= count; ++place) {
      if (place < count && heatMap.clusters[heatMap.order[place] - 1] == heatMap.clusters[heatMap.order[start] - 1]) continue;
      double from = cell * static_cast<double>(start);
      double extent = cell * static_cast<double>(place - start);
      cairo_rectangle(context, left + from, matrixTop + from, extent, extent);
      canvas.UseColour(Ink);
      cairo_set_line_width(context, std::clamp(cell / 6, 0.8, 2.0));
      cairo_stroke(context);
      start = place;
    }
  }

  for (std::size_t place = 0; place < count; ++place) {
    const std::string& text = heatMap.names[heatMap.order[place] - 1];
    double centre = cell * (static_cast<double>(place) + 0.5);
    LabelSize extent = canvas.Measure(text, name);
    canvas.DrawName(text, {left - 4 - extent.width, matrixTop + centre - extent.height / 2}, name);
    TextStyle column = name;
    column.upright = true;
    column.vertical = Align::Centre;
    canvas.DrawText(text, {left + centre, matrixTop - 4}, column);
  }
  DrawColourScale(canvas, left + matrixSide + 14, matrixTop, std::min(240.0, std::max(matrixSide, 120.0)));
  canvas.Finish();
}

}  // namespace plot
