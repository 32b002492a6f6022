#include "dataset/block_export.hpp"
#include "dataset/commands.hpp"
#include "dataset/input_scan.hpp"
#include "dataset/same_size.hpp"

namespace dataset {

int RunExport(const DataOptions& options, DataStreams& streams) {
  const StimulusNames names = ReadLabelsFile(options.labels);
  std::unique_ptr<BlockExport> exporter;
  switch (options.exportFormat) {
    case ExportFormat::Long: exporter = MakeLongExport(options.output, streams.out, names); break;
    case ExportFormat::Matrices: exporter = MakeMatrixExport(options.output, names); break;
    case ExportFormat::Dl: exporter = MakeDlExport(options.output, streams.out, names); break;
    case ExportFormat::Piles: exporter = MakePilesTableExport(options.output, streams.out, names); break;
    case ExportFormat::PileList: exporter = MakePileListExport(options.output, streams.out, names); break;
  }
  const bool dl = options.exportFormat == ExportFormat::Dl;
  if (dl) {
    for (const auto& warning : DlLabelWarnings(names)) streams.err << "varno-data: warning: " << warning << '\n';
  }
  // One DL file holds matrices of one size, and mixing the forms would mix two scales;
  // a table of piles has one row a stimulus.
  SameSizeBlocks alike(dl);
  bool needAlike = dl || options.exportFormat == ExportFormat::Piles;
  UseTotals totals = UseWholeBlocks(options.inputs, streams.in, streams.err, options.skipBad,
                                    [&](const std::string& label, const Block& block) {
                                      if (needAlike && !alike.Accept(label, block, streams.err)) return;
                                      if (alike.AllAlike()) exporter->Add(block);
                                    });
  if (!MayFinish(totals, options.skipBad, streams.err)) return 1;
  if (!alike.AllAlike()) {
    alike.ReportStop(streams.err);
    return 1;
  }
  if (needAlike && totals.used == 0) {
    streams.err << "varno-data: no blocks to export\n";
    return 1;
  }
  exporter->Finish();
  return 0;
}

}  // namespace dataset
