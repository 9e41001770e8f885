// A calculated example chart (Berlin, 15 May 1970) for previews and pictures: no ephemeris
// needed.
#pragma once

#include "chart/horoskop.h"

namespace views {

chart::horoskop example_chart();

}  // namespace views
