// The data tables as printed pages (PDF), as a printed page or the screen view (PNG).
#pragma once

#include <string>

#include "views/geometry/data_tables.h"

namespace cli {

struct TablesPicture {
  bool pdf = false;
  int mode = 0;      // PNG: the screen view of this mode; 0: printed page `page`
  int page = 1;      // PNG of a printed page, from 1
  int width = 1600;  // screen view
  int height = 1200;
  int lines = 60;     // lines per printed page
  unsigned mask = 0;  // printed sections
  bool black_white = false;
};

// The file's bytes, or false and the reason.
bool print_tables(const views::TableInput& in, const views::TableData& data,
                  const TablesPicture& what, std::string& bytes, std::string& error);

}  // namespace cli
