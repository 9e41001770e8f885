// The content of the shipped "bild_par.ini": colours by element, aspect colours by kind.
#pragma once

#include "settings/bildschirm_para.h"

namespace views {

storage::bildschirm_para shipped_bildschirm_para();

}  // namespace views
