// The parameters of the birth-time correction, kept in "korr_par.ini".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "analysis/orbs.h"
#include "base/archive.h"

namespace storage {

inline constexpr std::string_view kKorrParDatei = "korr_par.ini";
inline constexpr std::size_t kKorrekturMethoden = 9;

// Method m of the correction and the chart type of its directed chart.
inline constexpr std::array<int, kKorrekturMethoden> korrektur_calc_typ{11, 12, 14, 15, 9,
                                                                        10, 18, 20, 16};

struct korrektur_para {
  // A new object has no switches of its own: off, and no limit. The shipped file sets them.
  std::array<std::uint16_t, kKorrekturMethoden> methode_ein{};
  // Per method, by orb row (rows 0..17 of the 25 used).
  std::array<std::array<std::uint16_t, 25>, kKorrekturMethoden> koerper_ein{};
  std::array<analysis::orben_para, kKorrekturMethoden> orben{};
  double max_aenderung = 0.0;  // decimal hours; 0 = no limit

  void serialize(base::Archive& ar);
  friend bool operator==(const korrektur_para&, const korrektur_para&) = default;
};

// 9 x 2 + 9 x 25 x 2 + 9 x 2016 + 8.
inline constexpr std::size_t kKorrParBytes = 18620;

}  // namespace storage
