/*
 * Loads a whole version-3 data file into memory, decodes its fixed-offset records and imports each
 * valid one as a radix chart. Datenbank3 owns the bytes and hands out decoded records by index,
 * and v3_satz_fehler screens each record. v3_importieren then calculates every chart under a
 * fehlende_wache, stores it, and commits rows in groups through a sammel_transaktion.
 */
#include "storage/import_v3.h"

#include <bit>
#include <cmath>
#include <fstream>

#include "astro/calendar.h"
#include "base/codepage.h"
#include "chart/calc.h"
#include "chart/horoskop.h"
#include "settings/settings_file.h"
#include "storage/database.h"
#include "storage/fehlende.h"

namespace storage {
namespace {

// Up to the first zero byte or the whole field, trailing blanks removed.
std::string_view feld(std::span<const std::uint8_t> satz, std::size_t off, std::size_t len) {
  // The view covers exactly len bytes; every call here stays inside the 420-byte record span, and
  // the last field ends at byte 134.
  std::string_view s(reinterpret_cast<const char*>(satz.data() + off), len);
  const std::size_t z = s.find('\0');
  if (z != std::string_view::npos) s = s.substr(0, z);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

double f64(std::span<const std::uint8_t> satz, std::size_t off) {
  std::uint64_t bits = 0;
  // The bytes are assembled little-endian whatever the host byte order: the byte at off is the
  // lowest, and the bits then become a double unchanged.
  for (std::size_t i = 0; i < 8; ++i) bits |= std::uint64_t{satz[off + i]} << (8 * i);
  return std::bit_cast<double>(bits);
}

}  // namespace

bool Datenbank3::oeffnen(const std::filesystem::path& dat, std::string* fehler) {
  std::string grund;
  const auto b = datei_lesen_begrenzt(dat, kV3Grenze, grund);
  if (!b) {
    if (fehler) *fehler = grund;
    return false;
  }
  bytes_.assign(b->begin(), b->end());
  return true;
}

std::size_t Datenbank3::anzahl() const {
  if (bytes_.size() < kV3Kopf + kV3Gelesen) return 0;
  const std::size_t rest = bytes_.size() - kV3Kopf;
  // Example: a file of 519 + 2·428 + 420 = 1795 bytes leaves rest 1276. That is 2 full records
  // plus a last one whose 420 read bytes are present, so 3.
  return rest / kV3Satz + (rest % kV3Satz >= kV3Gelesen ? 1 : 0);
}

bool Datenbank3::lesen(std::size_t i, v3_satz& out) const {
  if (i >= anzahl()) return false;
  const std::span<const std::uint8_t> satz(bytes_.data() + kV3Kopf + i * kV3Satz, kV3Gelesen);
  out.name = base::cp850_to_utf8(feld(satz, 0, 28));
  // The date is not converted; its bytes are plain ASCII in any valid record.
  out.datum = base::cp1252_to_utf8(feld(satz, 28, 12));
  out.zeit = f64(satz, 40);
  out.zeit_diff = f64(satz, 48);
  const std::string_view platz = feld(satz, 56, 28);
  const std::size_t slash = platz.rfind('/');
  // The field is split at the last slash, so "Basel/Stadt/CH" gives place "Basel/Stadt" and
  // country "CH"; a slash at position 0 keeps the whole field as the place.
  if (slash != std::string_view::npos && slash > 0) {
    out.ort = base::cp850_to_utf8(platz.substr(0, slash));
    out.land = base::cp850_to_utf8(platz.substr(slash + 1));
  } else {
    out.ort = base::cp850_to_utf8(platz);
    out.land.clear();
  }
  out.laenge = f64(satz, 86);
  out.breite = f64(satz, 94);
  out.text1 = base::cp850_to_utf8(feld(satz, 106, 28));
  return true;
}

bool v3_dateien_vorhanden(const std::string& basis) {
  std::error_code ec;
  return std::filesystem::is_regular_file(basis + ".dat", ec) &&
         std::filesystem::is_regular_file(basis + ".key", ec);
}

std::string v3_satz_fehler(const v3_satz& s) {
  if (s.name.empty()) return "kein Name";
  if (s.datum.empty()) return "kein Datum";
  std::string datum = s.datum;
  // back() is safe after the empty check; a trailing 'j' marks a non-Gregorian date, the same rule
  // that sets Gregorianisch below.
  if (!astro::parse_date_text(datum, datum.back() != 'j')) {
    return "ungültiges Datum (Jahre -5000 bis 3000)";
  }
  // Packed h.mmss and d.mm values: whole units in range, minutes below 60.
  auto packed_ok = [](double v, double grenze) {
    if (!std::isfinite(v) || std::fabs(v) > grenze) return false;
    const double a = std::fabs(v);
    // isfinite first rejects NaN and infinities. Then the fraction is read as minutes: 7.30 gives
    // 30 and passes, while 7.65 gives 65 and fails.
    return (a - std::floor(a)) * 100.0 < 60.0 - 1e-9;
  };
  // Only the time must be non-negative; the zone and the coordinates may carry a sign.
  if (!packed_ok(s.zeit, 24.0) || s.zeit < 0) return "ungültige Zeit (0 bis 24 Uhr)";
  if (!packed_ok(s.zeit_diff, 12.0)) return "ungültige Zeitzone (bis 12 Stunden)";
  if (!packed_ok(s.laenge, 180.0)) return "ungültige Länge (bis 180°)";
  if (!packed_ok(s.breite, 90.0)) return "ungültige Breite (bis 90°)";
  return {};
}

v3_ergebnis v3_importieren(const Datenbank3& quelle, datenbank& db, chart::CalcContext& ctx,
                           std::uint8_t hausflg, const v3_fortschritt& weiter,
                           bool fehlende_erlaubt) {
  v3_ergebnis r;
  r.saetze = quelle.anzahl();
  // zaehler grows by 100 per record read, so zaehler / saetze is a percent: the 3rd of 8 records
  // gives 300 / 8 = 37.
  std::size_t zaehler = 0;
  fehlende_wache wache(ctx, fehlende_erlaubt);
  // Every skip is counted, but reason texts are kept only for the first 1000, numbered from 1.
  auto grund = [&r](std::size_t i, const std::string& name, const std::string& text) {
    ++r.uebersprungen;
    if (r.gruende.size() < 1000) {
      r.gruende.push_back("Satz " + std::to_string(i + 1) + " (" + name + "): " + text);
    }
  };
  std::size_t offen = 0;  // saved rows of the open group
  // Moves the open group's rows to nicht_gespeichert; only the first error text is kept.
  auto verloren = [&](const std::string& text) {
    r.nicht_gespeichert += offen;
    if (r.fehler.empty()) {
      r.fehler =
          offen == 0 ? text : std::to_string(offen) + " Horoskop(e) nicht gespeichert: " + text;
    }
    offen = 0;
  };
  if (db.schreibgeschuetzt()) {
    r.fehler = "Die Datenbank ist schreibgeschützt; nichts wurde gespeichert.";
    return r;
  }
  datenbank::sammel_transaktion t(db, 500);
  if (!t.ok()) {
    r.fehler = "Nichts gespeichert: " + t.fehler();
    return r;
  }
  v3_satz s;
  for (std::size_t i = 0; quelle.lesen(i, s); ++i) {
    zaehler += 100;
    if (const std::string f = v3_satz_fehler(s); !f.empty()) {
      grund(i, s.name, f);
      continue;
    }
    // A fresh chart each time: an id left from the previous record would name its row.
    chart::horoskop h;
    h.calc_typ = 0;
    h.hausflg = hausflg;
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
    // Cleared per chart, so the check, the marker and the message below describe only this record.
    wache.neue_rechnung();
    const bool gerechnet = chart::calculate(h, chart::kFromInput, chart::typ::Radix, ctx) == 1;
    // A chart with missing bodies stops the import if it could not be computed at all, even when
    // storing such charts is allowed.
    if (wache.etwas_fehlt() && (!gerechnet || !wache.speichern_erlaubt())) {
      r.fehler = wache.meldung(h.daten.Name, h.daten.Datum);
      r.abgebrochen = true;
      break;
    }
    if (!gerechnet) {
      grund(i, s.name, "nicht berechenbar");
      continue;
    }
    const int prozent = static_cast<int>(zaehler / r.saetze);
    if (db.horoskop_speichern(h, nullptr, {}, wache.marke())) {
      ++offen;
      if (!t.zeile()) {
        verloren(t.fehler());
        r.abgebrochen = true;
        break;
      }
      // No open rows after zeile() means the group was committed, so its rows now count as stored.
      if (t.offene_zeilen() == 0) {
        r.gespeichert += offen;
        offen = 0;
      }
    } else {
      ++r.nicht_gespeichert;
      // A broken transaction is ended and its uncommitted rows are counted as lost; otherwise the
      // database's own error text is reported.
      if (!t.ok()) {
        t.ende();
        verloren(t.fehler());
      } else if (r.fehler.empty()) {
        r.fehler =
            "'" + h.daten.Name + "' konnte nicht gespeichert werden: " +
            (db.letzter_fehler().empty() ? std::string("unbekannter Fehler") : db.letzter_fehler());
      }
      r.abgebrochen = true;
      break;
    }
    // Reached only after a chart was stored; stopping here leaves the open group to the final
    // commit below.
    if (weiter && !weiter(h.daten.Name, prozent)) {
      r.abgebrochen = true;
      break;
    }
  }
  // The final commit decides the last group: committed rows count as stored, otherwise they count
  // as lost.
  if (t.ende()) {
    r.gespeichert += offen;
    offen = 0;
  } else if (offen > 0) {
    verloren(t.fehler());
  }
  return r;
}

}  // namespace storage
