// The three pictures of a study: the MDS map, the dendrogram and the heat map of the
// proportions. Each is drawn on one page in the format asked for and written to `out`;
// each throws PictureError when its input does not hold together or cannot be written.
#pragma once

#include <cstddef>
#include <ostream>

#include "plot/canvas.hpp"
#include "plot/picture_inputs.hpp"
#include "plot/picture_kind.hpp"

namespace plot {

// A page on which the picture of `stimuli` stimuli is readable: the dendrogram grows
// tall and the heat map large with the number of stimuli.
PageSize DefaultPageSize(PictureKind kind, std::size_t stimuli);

// Returns the pairs of names that still overlap (0 unless the page is too small for them).
int DrawMap(const MapInput& map, PictureFormat format, PageSize size, std::ostream& out);

void DrawDendrogram(const TreeInput& tree, PictureFormat format, PageSize size, std::ostream& out);

void DrawHeatMap(const HeatMapInput& heatMap, PictureFormat format, PageSize size, std::ostream& out);

}  // namespace plot
