// A fixed radix with every position set and nothing to calculate: the example the display
// settings draw, the pictures of the documentation and the drawing benchmarks.
#pragma once

#include "chart/horoskop.h"

namespace chart {

// Berlin, 15.05.1970 14:30; Merkur retrograde.
horoskop example_chart();

// The same chart with every position and cusp turned by `degrees` along the zodiac.
horoskop example_chart_turned(double degrees);

}  // namespace chart
