// Placing the names of points on a map so that no two names overlap. Each name is tried
// at eight places beside its point and, failing those, at rings of places further out,
// where a leader line ties it to its point. A greedy pass picks a first place for every
// name, simulated annealing trades places to lower the total cost (names over names,
// names over other points, leader lines across names, distance from the point), and a
// last pass moves any name still overlapping another to the nearest free spot.
#pragma once

#include <vector>

#include "plot/geometry.hpp"

namespace plot {

struct LabelSize {
  double width = 0;
  double height = 0;
};

struct LabelProblem {
  std::vector<Point> points;      // one per name
  std::vector<LabelSize> labels;  // the extent of each name's text
  Box area;                       // every name stays inside
  double pointRadius = 3;         // names keep clear of this disc around each point
  double gap = 2;                 // between a point's disc and its own name
};

struct PlacedLabel {
  Box box;
  bool leader = false;  // the name stands away from its point: draw a line to it
};

struct LabelLayout {
  std::vector<PlacedLabel> labels;
  int overlapsLeft = 0;  // pairs of names that still overlap: the area was too small
};

// Deterministic: the same problem gives the same layout.
LabelLayout PlaceLabels(const LabelProblem& problem);

// Pairs of boxes in the layout that overlap; the layout's own count, recounted.
int CountOverlappingLabels(const LabelLayout& layout);

// Names lying over a point other than their own.
int CountLabelsOverOtherPoints(const LabelProblem& problem, const LabelLayout& layout);

}  // namespace plot
