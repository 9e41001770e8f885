// The event control's methods and the names of the charts it makes for the present moment.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "chart/horoskop.h"

namespace document {

namespace typ = chart::typ;

// The type with which a new document applies events: "Transit langsam".
inline constexpr int kDefaultEventType = typ::TransitLangsam;

inline constexpr std::string_view kHereAndNow = "Hier und Jetzt";
inline constexpr std::string_view kClockName = "Uhr";

// Methods of the event control, in the order offered: index -> chart type.
inline constexpr std::array<int, 11> ereignis_methoden{
    typ::Transit,      typ::TransitLangsam, typ::Solar,    typ::Lunar,
    typ::Sonnenbogen,  typ::Sekundaer,      typ::PADirekt, typ::PAKonvers,
    typ::Alterspunkt1, typ::Rhythmus,       typ::MultipleI};
// Index of the method of a chart type, else 0 (the first).
std::size_t method_of_type(int calc_typ);

}  // namespace document
