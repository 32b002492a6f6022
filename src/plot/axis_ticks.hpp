// Tick marks for an axis: round values (1, 2 or 5 times a power of ten) that cover a
// range, and their text.
#pragma once

#include <string>
#include <vector>

namespace plot {

struct AxisTicks {
  std::vector<double> values;  // ascending, each inside [low, high]
  double step = 0;
};

// Round ticks inside [low, high] at the smallest step of 1, 2 or 5 times a power of ten
// that is at least (high - low) / wanted; a range of zero width gets one tick.
AxisTicks RoundTicks(double low, double high, int wanted);

// A tick's text with as many decimals as the step needs ("0.25", "-1", "100").
std::string TickText(double value, double step);

}  // namespace plot
