#include <sstream>

#include "dataset/commands.hpp"
#include "dataset/output_file.hpp"
#include "dataset/study_pictures.hpp"
#include "plot/pictures.hpp"

namespace dataset {

int RunPlot(const DataOptions& given, DataStreams& streams) {
  std::optional<plot::PictureFormat> format = plot::PictureFormatOf(given.output);
  if (!format) throw UsageError("plot writes .svg, .pdf or .png files; " + given.output + " names none of them");
  DataOptions options = given;
  // Only the dendrogram shows the bootstrap; the other pictures need none.
  if (options.kind != plot::PictureKind::Dendrogram) options.bootstrap = 0;
  StudyAnalysis study;
  if (int status = AnalyseStudy(options, streams, study); status != 0) return status;

  const plot::PictureKind kind = options.kind;
  plot::PageSize size = plot::DefaultPageSize(kind, study.kept.size());
  if (options.width > 0) size.width = options.width;
  if (options.height > 0) size.height = options.height;
  if (size.width > plot::LargestPageSide || size.height > plot::LargestPageSide) {
    throw UsageError("--width and --height go up to " + std::to_string(plot::LargestPageSide));
  }

  OutputFile output(options.output, streams.out);
  try {
    if (kind == plot::PictureKind::Map) {
      int overlaps = plot::DrawMap(MapOfStudy(study), *format, size, output.Stream());
      if (overlaps > 0) {
        streams.err << "varno-data: the page is too small for every name to stand clear: " << overlaps
                    << " pairs of names overlap; try a larger --width and --height\n";
      }
    } else if (kind == plot::PictureKind::Dendrogram) {
      plot::DrawDendrogram(TreeOfStudy(study), *format, size, output.Stream());
    } else {
      plot::DrawHeatMap(HeatMapOfStudy(study), *format, size, output.Stream());
    }
  } catch (const plot::PictureError& error) {
    throw OutputError(options.output + ": " + error.what());
  }
  output.Commit();
  return 0;
}

}  // namespace dataset
