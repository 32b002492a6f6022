// Pieces that more than one picture draws: cluster markers and their key, titles.
#pragma once

#include <string>
#include <vector>

#include "plot/canvas.hpp"

namespace plot {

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
