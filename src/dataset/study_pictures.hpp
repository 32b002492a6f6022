// The pictures' inputs from an analysed study: the stimuli kept, named by their labels
// (their numbers without a labels file), with the scaling's first two axes, the tree and
// its support, the --clusters groups and the proportions of the sorts.
#pragma once

#include <string>
#include <vector>

#include "dataset/study_analysis.hpp"
#include "plot/picture_inputs.hpp"

namespace dataset {

// The kept stimuli's names: their labels, or their numbers in the data set.
std::vector<std::string> KeptStimulusNames(const StudyAnalysis& study);

plot::MapInput MapOfStudy(const StudyAnalysis& study);
plot::TreeInput TreeOfStudy(const StudyAnalysis& study);
plot::HeatMapInput HeatMapOfStudy(const StudyAnalysis& study);

}  // namespace dataset
