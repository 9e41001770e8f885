// The content of the settings files that come with the installation.
#pragma once

#include "analysis/orbs.h"
#include "settings/bildschirm_para.h"
#include "settings/korrektur_para.h"
#include "settings/programm_para.h"

namespace defaultsgen {

storage::programm_para programm_parameter();
storage::bildschirm_para darstellung();
analysis::orb_tables_t orben();
storage::korrektur_para korrektur();

}  // namespace defaultsgen
