// A study analysed as varno-data's analyse and plot commands need it: the sorts read
// from the blocks, the stimuli kept, the scaling, the tree, its bootstrap support, the
// groups of --clusters and the subjects' agreement.
#pragma once

#include <optional>
#include <vector>

#include "analysis/co_sorting.hpp"
#include "analysis/study.hpp"
#include "dataset/commands.hpp"
#include "dataset/labels.hpp"

namespace dataset {

// The analysis with the sorts it was made from.
struct StudyAnalysis : analysis::StudyAnalysis {
  std::vector<analysis::SubjectSort> sorts;
  StimulusNames names;  // from --labels; numbers without it
};

// Reads the inputs (and the --labels file) and analyses them as the options say
// (--dimensions, --clusters,
// --bootstrap, --seed, --leave-out-stimuli-without-data). 0 when done; 1 when the data
// set does not allow it, with the reason reported on standard error. Throws InputError.
int AnalyseStudy(const DataOptions& options, DataStreams& streams, StudyAnalysis& results);

}  // namespace dataset
