#include "dataset/block_export.hpp"
#include "dataset/commands.hpp"
#include "dataset/input_scan.hpp"
#include "dataset/same_size.hpp"

namespace dataset {

int RunExport(const DataOptions& options, DataStreams& streams) {
  const StimulusNames names = ReadLabelsFile(options.labels);
  std::unique_ptr<BlockExport> exporter;
  if (options.format == "long") exporter = MakeLongExport(options.output, streams.out, names);
  if (options.format == "matrices") exporter = MakeMatrixExport(options.output, names);
  if (options.format == "dl") exporter = MakeDlExport(options.output, streams.out, names);
  if (options.format == "piles") exporter = MakePilesTableExport(options.output, streams.out, names);
  if (options.format == "pilelist") exporter = MakePileListExport(options.output, streams.out, names);
  if (options.format == "dl") {
    for (const auto& warning : DlLabelWarnings(names)) streams.err << "varno-data: warning: " << warning << '\n';
  }
  // One DL file holds matrices of one size, and mixing the forms would mix two scales;
  // a table of piles has one row a stimulus.
  SameSizeBlocks alike(options.format == "dl");
  bool needAlike = options.format == "dl" || options.format == "piles";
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
