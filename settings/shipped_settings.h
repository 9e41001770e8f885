// The settings the installation ships: the one source of the files the generator writes into
// "program/", of the values tarvic-cli and the benchmarks use where no installed file is
// found, and of the program's orb tables before its files are read.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "analysis/orbs.h"
#include "settings/bildschirm_para.h"
#include "settings/korrektur_para.h"
#include "settings/programm_para.h"

namespace storage {

programm_para shipped_program_parameters();
bildschirm_para shipped_display();
analysis::orb_tables_t shipped_orb_tables();
korrektur_para shipped_correction();

// One shipped file of "program/" and how it is written from the values above.
struct ShippedFile {
  std::string_view name;
  bool (*write)(const std::filesystem::path& path);
};

// "pparam.ini", "bild_par.ini", "orb_par.ini" and "korr_par.ini", in that order.
std::span<const ShippedFile> shipped_files();

}  // namespace storage
