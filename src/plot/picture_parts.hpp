// Pieces that more than one picture draws: cluster markers and their key, titles.
#pragma once

#include <string>
#include <vector>

#include "plot/canvas.hpp"

namespace plot {

// The margin at the page's left and right.
constexpr double PageSide = 14;

// The picture's title and, when not empty, a note under it, at the top left; returns
// where the next line may start.
double DrawHeading(Canvas& canvas, const std::string& title, const std::string& note);

// The marker of a cluster (see MarkerShapeOf) centred on `at`, with a thin dark edge.
void DrawMarker(Canvas& canvas, Point at, double radius, int cluster);

// "label 1 ● 2 ■ ..." for the clusters 1..K from `left` at `top`; returns the height used
// (0 when there are no clusters).
double DrawClusterKey(Canvas& canvas, const std::vector<int>& clusters, Point at, double right);

// The largest cluster number (0 when there are none).
int ClusterCount(const std::vector<int>& clusters);

// A share as a percentage with one decimal, "34.2%"; empty when not known.
std::string PercentText(double share);

}  // namespace plot
