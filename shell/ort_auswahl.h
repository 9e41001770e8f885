// The place choice "TR-Ort auswählen" of the atlas look-up.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "places/terrava.h"

class QWidget;

namespace shell {

// Every hit in a list with the columns name, longitude and latitude; the hit whose whole name
// was typed is preselected, and the text says when there is none. nullopt when the user
// cancels.
std::optional<std::size_t> ort_auswahl(QWidget* parent,
                                       const std::vector<places::ort_treffer>& treffer);

}  // namespace shell
