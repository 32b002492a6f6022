// The dendrogram: a horizontal tree, root on the left, the stimuli's names on the right
// in leaf order, merge heights on axes above and below, each merge's bootstrap support
// beside it, branches inside a cluster in its colour. The page grows tall with the
// stimuli so that every name keeps a readable size.
#include <algorithm>
#include <cmath>
#include <string>

#include "plot/axis_ticks.hpp"
#include "plot/picture_parts.hpp"
#include "plot/pictures.hpp"
#include "plot/tree_layout.hpp"

namespace plot {

namespace {

constexpr double LargestNameSize = 11;
constexpr double SmallestNameSize = 4;

struct TreeFrame {
  double left = 0;
  double right = 0;   // where the leaves end
  double top = 0;
  double pitch = 0;   // from one leaf to the next
  double topHeight = 1;
  double X(double height) const { return right - height / topHeight * (right - left); }
  double Y(double position) const { return top + (position + 0.5) * pitch; }
};

void CheckHeights(const TreeInput& tree) {
  for (double height : tree.heights) {
    if (!std::isfinite(height) || height < 0) throw PictureError("the tree has a merge height that is not a number of 0 or more");
  }
  if (!tree.supports.empty() && tree.supports.size() != tree.merges.size()) {
    throw PictureError("the tree's supports do not match its merges");
  }
}

void DrawHeightAxis(Canvas& canvas, const TreeFrame& frame, const AxisTicks& ticks, double y, bool above) {
  TextStyle tick{.size = 10, .colour = QuietInk, .horizontal = Align::Centre,
                 .vertical = above ? Align::End : Align::Start};
  canvas.Line({frame.left, y}, {frame.right, y}, QuietInk, 0.8);
  for (double value : ticks.values) {
    double x = frame.X(value);
    canvas.Line({x, y}, {x, above ? y - 4 : y + 4}, QuietInk, 0.8);
    canvas.DrawText(TickText(value, ticks.step), {x, above ? y - 5 : y + 5}, tick);
  }
}

std::string SupportText(double support) {
  return std::to_string(static_cast<int>(std::lround(support * 100)));
}

}  // namespace

void DrawDendrogram(const TreeInput& tree, PictureFormat format, PageSize size, std::ostream& out) {
  TreeLayout layout = LayOutTree(tree);
  CheckHeights(tree);
  Canvas canvas(format, size, out);
  const double width = size.width;
  const double height = size.height;
  const double side = PageSide;
  const std::size_t count = tree.names.size();
  const bool withSupport = !tree.supports.empty();

  std::string note = withSupport ? "At each merge: the % of " + std::to_string(tree.resamples) +
                                       " bootstrap resamples of the subjects that hold its cluster"
                                 : "";
  double top = DrawHeading(canvas, "Average-linkage clustering of 1 \u2212 proportion sorted together", note);
  top += DrawClusterKey(canvas, tree.clusters, {side, top}, width - side) + 30;
  const double bottom = height - 46;

  TreeFrame frame;
  frame.top = top;
  frame.pitch = std::max(bottom - top, 1.0) / static_cast<double>(std::max<std::size_t>(count, 1));
  TextStyle name{.size = std::clamp(frame.pitch * 0.8, SmallestNameSize, LargestNameSize)};
  double nameWidth = 0;
  for (const std::string& text : tree.names) nameWidth = std::max(nameWidth, canvas.Measure(text, name).width);
  const double markerRadius = std::clamp(frame.pitch * 0.3, 1.5, 4.0);
  frame.left = side + 8;
  frame.right = std::max(frame.left + 40, width - side - nameWidth - 2 * markerRadius - 12);
  double highest = 0;
  for (double value : tree.heights) highest = std::max(highest, value);
  AxisTicks ticks = RoundTicks(0, highest > 0 ? highest : 1, 6);
  frame.topHeight = std::max(highest, ticks.values.empty() ? 1.0 : ticks.values.back());
  if (frame.topHeight <= 0) frame.topHeight = 1;
  // The axes stand on ticks that reach past the highest merge, so round it up.
  if (ticks.values.back() < highest) {
    ticks.values.push_back(ticks.values.back() + ticks.step);
    frame.topHeight = ticks.values.back();
  }

  for (double value : ticks.values) {
    canvas.Line({frame.X(value), top - 6}, {frame.X(value), bottom + 6}, GridLine, 0.6);
  }
  DrawHeightAxis(canvas, frame, ticks, top - 6, true);
  DrawHeightAxis(canvas, frame, ticks, bottom + 6, false);
  TextStyle axisTitle{.size = 11, .horizontal = Align::Centre, .vertical = Align::End};
  canvas.DrawText("Height: mean dissimilarity between the two clusters joined", {(frame.left + frame.right) / 2, height - 8},
                  axisTitle);

  const double lineWidth = std::clamp(frame.pitch / 9, 0.6, 1.6);
  for (std::size_t merge = 0; merge < tree.merges.size(); ++merge) {
    const TreeNode& node = layout.merges[merge];
    double x = frame.X(node.height);
    const TreeNode& first = ChildNode(layout, tree.merges[merge][0]);
    const TreeNode& second = ChildNode(layout, tree.merges[merge][1]);
    canvas.Line({x, frame.Y(first.position)}, {x, frame.Y(second.position)}, ClusterColour(node.cluster), lineWidth);
    for (const TreeNode* child : {&first, &second}) {
      canvas.Line({x - lineWidth / 2, frame.Y(child->position)}, {frame.X(child->height), frame.Y(child->position)},
                  ClusterColour(child->cluster), lineWidth);
    }
  }
  if (!tree.merges.empty()) {
    const TreeNode& root = layout.merges.back();
    canvas.Line({frame.X(root.height) - 8, frame.Y(root.position)}, {frame.X(root.height), frame.Y(root.position)},
                ClusterColour(root.cluster), lineWidth);
  }

  for (std::size_t stimulus = 0; stimulus < count; ++stimulus) {
    const TreeNode& leaf = layout.leaves[stimulus];
    double y = frame.Y(leaf.position);
    DrawMarker(canvas, {frame.right + 4 + markerRadius, y}, markerRadius, leaf.cluster);
    LabelSize extent = canvas.Measure(tree.names[stimulus], name);
    canvas.DrawName(tree.names[stimulus], {frame.right + 8 + 2 * markerRadius, y - extent.height / 2}, name);
  }

  if (withSupport) {
    TextStyle support{.size = std::clamp(name.size * 0.8, 4.0, 9.0), .colour = Ink, .horizontal = Align::End,
                      .vertical = Align::End};
    for (std::size_t merge = 0; merge < tree.merges.size(); ++merge) {
      if (!std::isfinite(tree.supports[merge])) continue;
      const TreeNode& node = layout.merges[merge];
      std::string text = SupportText(tree.supports[merge]);
      LabelSize extent = canvas.Measure(text, support);
      Point at{frame.X(node.height) - 2, frame.Y(node.position) - lineWidth};
      cairo_rectangle(canvas.Context(), at.x - extent.width - 1, at.y - extent.height + 1, extent.width + 2, extent.height - 1);
      canvas.UseColour(Paper, 0.8);
      cairo_fill(canvas.Context());
      canvas.DrawText(text, at, support);
    }
  }
  canvas.Finish();
}

}  // namespace plot
