#include "storage/import_v3.h"

#include <bit>
#include <cmath>
#include <fstream>

#include "chart/calc.h"
#include "chart/codepage.h"
#include "chart/horoskop.h"
#include "storage/database.h"

namespace storage {
namespace {

// Up to the first zero byte or the whole field, trailing blanks removed.
std::string_view feld(std::span<const std::uint8_t> satz, std::size_t off, std::size_t len) {
  std::string_view s(reinterpret_cast<const char*>(satz.data() + off), len);
  const std::size_t z = s.find('\0');
  if (z != std::string_view::npos) s = s.substr(0, z);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

double f64(std::span<const std::uint8_t> satz, std::size_t off) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 8; ++i) bits |= std::uint64_t{satz[off + i]} << (8 * i);
  return std::bit_cast<double>(bits);
}

}  // namespace

bool Datenbank3::oeffnen(const std::filesystem::path& dat) {
  std::ifstream f(dat, std::ios::binary);
  if (!f) return false;
  bytes_.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

std::size_t Datenbank3::anzahl() const {
  if (bytes_.size() < kV3Kopf + kV3Gelesen) return 0;
  const std::size_t rest = bytes_.size() - kV3Kopf;
  return rest / kV3Satz + (rest % kV3Satz >= kV3Gelesen ? 1 : 0);
}

bool Datenbank3::lesen(std::size_t i, v3_satz& out) const {
  if (i >= anzahl()) return false;
  const std::span<const std::uint8_t> satz(bytes_.data() + kV3Kopf + i * kV3Satz, kV3Gelesen);
  out.name = chart::cp850_to_utf8(feld(satz, 0, 28));
  // The date is not converted; its bytes are plain ASCII in any valid record.
  out.datum = chart::cp1252_to_utf8(feld(satz, 28, 12));
  out.zeit = f64(satz, 40);
  out.zeit_diff = f64(satz, 48);
  const std::string_view platz = feld(satz, 56, 28);
  const std::size_t slash = platz.rfind('/');
  if (slash != std::string_view::npos && slash > 0) {
    out.ort = chart::cp850_to_utf8(platz.substr(0, slash));
    out.land = chart::cp850_to_utf8(platz.substr(slash + 1));
  } else {
    out.ort = chart::cp850_to_utf8(platz);
    out.land.clear();
  }
  out.laenge = f64(satz, 86);
  out.breite = f64(satz, 94);
  out.text1 = chart::cp850_to_utf8(feld(satz, 106, 28));
  return true;
}

bool v3_dateien_vorhanden(const std::string& basis) {
  std::error_code ec;
  return std::filesystem::is_regular_file(basis + ".dat", ec) &&
         std::filesystem::is_regular_file(basis + ".key", ec);
}

v3_ergebnis v3_importieren(const Datenbank3& quelle, datenbank& db, chart::CalcContext& ctx,
                           std::uint8_t hausflg, const v3_fortschritt& weiter) {
  v3_ergebnis r;
  r.saetze = quelle.anzahl();
  chart::horoskop h;
  std::size_t zaehler = 0;
  datenbank::sammel_transaktion t(db, 500);
  v3_satz s;
  for (std::size_t i = 0; quelle.lesen(i, s); ++i) {
    zaehler += 100;
    h.calc_typ = 0;
    h.hausflg = hausflg;
    // Values that are no numbers are skipped like those out of range.
    const bool ok = !s.name.empty() && !s.datum.empty() && std::isfinite(s.zeit) && s.zeit >= 0 &&
                    s.zeit <= 24 && std::isfinite(s.zeit_diff) && std::fabs(s.zeit_diff) <= 12 &&
                    std::isfinite(s.laenge) && std::isfinite(s.breite);
    if (!ok) {
      ++r.uebersprungen;
      continue;
    }
    h.daten.Name = s.name;
    h.daten.Datum = s.datum;
    h.daten.Gregorianisch = s.datum.back() == 'j' ? 0 : 1;
    h.daten.Zeit = s.zeit;
    h.daten.Zeit_Diff = s.zeit_diff;
    h.daten.Text1 = s.text1;
    h.daten.geo.Ort = s.ort;
    h.daten.geo.Land = s.land;
    h.daten.geo.Laenge = s.laenge;
    h.daten.geo.Breite = s.breite;
    if (chart::calculate(h, chart::kFromInput, chart::typ::Radix, ctx) != 1) {
      ++r.uebersprungen;
      continue;
    }
    const int prozent = static_cast<int>(zaehler / r.saetze);
    if (db.horoskop_speichern(h)) {
      ++r.gespeichert;
      t.zeile();
    }
    if (weiter && !weiter(h.daten.Name, prozent)) {
      r.abgebrochen = true;
      break;
    }
  }
  t.ende();
  return r;
}

}  // namespace storage
