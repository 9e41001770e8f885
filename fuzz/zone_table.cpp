// Unpacked zone files into the table reader and the time normalisation.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "places/zonen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int table = data[0] % 5;
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string value;
  std::string last;
  const std::string_view dates[] = {"18000101", "19800406", "20380101"};
  for (std::string_view date : dates) {
    places::tafel_suchen(file, table, date, "02.00", value, last);
  }
  places::zeit_normieren(std::string(file.substr(0, 8)));
  return 0;
}
