/*
 * Reads and writes AAF exchange text. aaf_text turns the file's bytes into UTF-8. aaf_leser then
 * walks that text in line pieces of bounded length and builds a horoskop from each "#A93:" record
 * and the "#B93:" record after it. The field parsers share a small scanf-like scanner, lies_drei
 * and sexagesimal_ok, which give packed d.mmss values. aaf_importieren drives the reader,
 * calculates and stores each chart in bulk transactions, and reports rows only once they are
 * committed. aaf_schreiben, aaf_kodieren and aaf_datei_schreiben go the other way, from a chart to
 * bytes on disk.
 */
#include "storage/aaf.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "astro/calendar.h"
#include "base/codepage.h"
#include "base/file_io.h"
#include "chart/calc.h"
#include "settings/settings_file.h"
#include "storage/database.h"
#include "storage/fehlende.h"

namespace storage {
namespace {

using chart::horoskop;

// Sign codes indexed by sign number 0..11, as computed in zeichen_pos; each is written between the
// degrees and the minutes of a position.
constexpr std::array<std::string_view, 12> kZeichen{"ar", "ta", "ge", "cn", "le", "vi",
                                                    "li", "sc", "sg", "cp", "aq", "pi"};
// Prefixes for the bodies with indexes 12..18 in aaf_schreiben, looked up as kKoerperCodes[b -
// 12].
constexpr std::array<std::string_view, 7> kKoerperCodes{"CH", "LL", "TP", "VA", "CE", "PA", "JO"};

// Decodes code point by code point. The replacement character counts as an error only when the
// decoder produced it from a sequence that is not three bytes long, so a genuine encoded U+FFFD
// passes. Empty input is valid.
bool valid_utf8(std::string_view s) {
  std::size_t pos = 0;
  while (pos < s.size()) {
    const std::size_t start = pos;
    const char32_t cp = base::next_code_point(s, pos);
    // U+FFFD itself is three bytes; a malformed byte gives it from one.
    if (cp == base::kReplacementChar && pos - start != 3) return false;
  }
  return true;
}

// Strips blanks and tabs from both ends, and CR and LF from the end only.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

// scanf's %d and %c over a field; numbers are clamped rather than overflowed.
class scanner {
 public:
  explicit scanner(std::string_view s) : s_(s) {}
  // Works like %d: skips blanks, takes one optional sign and needs at least one digit. On failure
  // pos_ stays where it was, so the next read starts at the same character.
  bool zahl(int& v) {
    std::size_t p = pos_;
    while (p < s_.size() && (s_[p] == ' ' || s_[p] == '\t')) ++p;
    bool neg = false;
    if (p < s_.size() && (s_[p] == '-' || s_[p] == '+')) neg = s_[p++] == '-';
    const std::size_t digits = p;
    long long x = 0;
    while (p < s_.size() && s_[p] >= '0' && s_[p] <= '9') {
      // The magnitude is held at 1000000000, so "99999999999" yields 1000000000, which fits an
      // int; the later range checks then reject it.
      x = std::min(x * 10 + (s_[p] - '0'), 1000000000LL);
      ++p;
    }
    // A lone sign, or no digit at all, fails here.
    if (p == digits) return false;
    v = static_cast<int>(neg ? -x : x);
    pos_ = p;
    return true;
  }
  // Works like %c: takes any character, a blank included, with no skipping.
  bool zeichen(char& c) {
    if (pos_ >= s_.size()) return false;
    c = s_[pos_++];
    return true;
  }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

// "%d%c%d%c%d": a, letter, b, separator, c; missing parts count 0. `ganz` when at least the
// first number, the letter and the second number are there.
struct drei {
  int a = 0, b = 0, c = 0;
  char buchstabe = 0;
  bool ganz = false;  // a, the letter and b are there
  bool da = false;    // a is there
};
// Examples: "48n08" gives a=48, letter 'n', b=8, c=0 and ganz; "14:30:05" gives a=14, letter ':',
// b=30, c=5; "14" gives only a, with da true and ganz false.
drei lies_drei(std::string_view f) {
  drei r;
  scanner s(f);
  char sep = 0;
  r.da = s.zahl(r.a);
  if (r.da && s.zeichen(r.buchstabe) && s.zahl(r.b)) {
    r.ganz = true;
    // The separator is optional; after a separator with no number, c counts as 0.
    if (s.zeichen(sep) && !s.zahl(r.c)) r.c = 0;
  }
  // Without a complete a-letter-b, the second number counts as 0, so aaf_zeit reads "14" as
  // 14:00:00.
  if (!r.ganz) r.b = 0;
  return r;
}

// Whole units 0..grenze, minutes and seconds below 60; the limit itself only with 0 minutes
// and seconds.
bool sexagesimal_ok(const drei& d, int grenze) {
  // With grenze 90, "90n00" and "89n59" pass, while "90n01", "45n60" and "-1n00" fail.
  if (d.a < 0 || d.b < 0 || d.c < 0 || d.a > grenze || d.b >= 60 || d.c >= 60) return false;
  return d.a < grenze || (d.b == 0 && d.c == 0);
}

// A short piece of a field for a message, never cut inside a character.
std::string zeichen_kurz(std::string_view s) {
  // Advances at most 40 code points; the ellipsis is appended only when text remains.
  std::size_t pos = 0;
  for (int k = 0; k < 40 && pos < s.size(); ++k) base::next_code_point(s, pos);
  return std::string(s.substr(0, pos)) + (pos < s.size() ? "…" : "");
}

// Packs into d.mmss form: (48,8,0) gives 48.08 and (14,30,5) gives 14.3005.
double packed(int a, int b, int c) {
  return a + b / 100.0 + c / 10000.0;
}

// Takes exactly n comma-ended fields. Everything after the n-th comma, further commas included,
// goes whole to `rest`. With fewer than n commas, ok is false and `rest` is left unchanged.
std::vector<std::string_view> split_commas(std::string_view s, std::size_t n,
                                           std::string_view& rest, bool& ok) {
  std::vector<std::string_view> f;
  ok = true;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t c = s.find(',');
    if (c == std::string_view::npos) {
      ok = false;
      return f;
    }
    f.push_back(s.substr(0, c));
    s.remove_prefix(c + 1);
  }
  rest = s;
  return f;
}

// Longitude within its sign: whole degrees, sign code, minutes and (optionally) seconds,
// rounded as a whole so that no field reaches 60 or 30.
std::string zeichen_pos(double lon, bool sekunden) {
  // The whole position is rounded in minutes (or seconds) before it is split. Example without
  // seconds: lon 45.5 gives t=2730, sign 1 "ta", rest 930, and so "15ta30". A value that rounds up
  // to a full sign moves into the next sign instead of showing 60 minutes or 30 degrees.
  if (!std::isfinite(lon)) lon = 0;
  const long long unit = sekunden ? 3600 : 60;
  long long t = std::llround(lon * static_cast<double>(unit));
  // Wraps into 0..360°: lon -1 gives t=-60, then 21540, which is sign 11 "pi", 29 degrees,
  // "29pi00".
  t %= 360 * unit;
  if (t < 0) t += 360 * unit;
  const long long zeichen = t / (30 * unit);
  const long long rest = t % (30 * unit);
  const int deg = static_cast<int>(rest / unit);
  char buf[64];
  if (sekunden) {
    std::snprintf(buf, sizeof buf, "%02d%s%02d:%02d", deg,
                  std::string(kZeichen[static_cast<std::size_t>(zeichen)]).c_str(),
                  static_cast<int>(rest % 3600 / 60), static_cast<int>(rest % 60));
  } else {
    std::snprintf(buf, sizeof buf, "%02d%s%02d", deg,
                  std::string(kZeichen[static_cast<std::size_t>(zeichen)]).c_str(),
                  static_cast<int>(rest % 60));
  }
  return buf;
}

// Degrees and minutes of the magnitude with a letter for the sign.
std::string grad_min(double v, char pos, char neg) {
  // The input is in decimal degrees; only its magnitude is split, and the letter carries the sign
  // (for daily motion, 'r' when it is negative).
  if (!std::isfinite(v)) v = 0;
  const astro::DegMin dm = astro::split_decimal_dm(std::fabs(v));
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d%c%02d", dm.deg, v < 0 ? neg : pos, dm.min);
  return buf;
}

// A packed d.mm coordinate.
std::string koordinate(double v, char pos, char neg) {
  // Unlike grad_min, the input is already packed d.mm, so the packed splitter is used.
  if (!std::isfinite(v)) v = 0;
  const astro::DegMin dm = astro::split_packed_dm(std::fabs(v));
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d%c%02d", dm.deg, v < 0 ? neg : pos, dm.min);
  return buf;
}

}  // namespace

// Once a byte-order mark is found it is removed whichever decoding follows: if the rest is not
// valid UTF-8, the second check also fails and the bytes after the mark are read as code page
// 1252.
std::string aaf_text(std::string_view bytes) {
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bytes.remove_prefix(3);
    if (valid_utf8(bytes)) return std::string(bytes);
  }
  if (valid_utf8(bytes)) return std::string(bytes);
  return base::cp1252_to_utf8(bytes);
}

// A comma after the first character splits surname from first name: "Müller, Anna" gives
// ("Müller", " Anna"), since only the whole name is trimmed. Otherwise the last blank splits:
// "Anna Maria Müller" gives ("Müller", "Anna Maria"). A single word becomes the surname alone.
std::pair<std::string, std::string> aaf_name_teilen(std::string_view name) {
  const std::string_view n = trim(name);
  const std::size_t komma = n.find(',');
  if (komma != std::string_view::npos && komma > 0) {
    return {std::string(n.substr(0, komma)), std::string(n.substr(komma + 1))};
  }
  const std::size_t blank = n.rfind(' ');
  if (blank != std::string_view::npos && blank > 0) {
    return {std::string(n.substr(blank + 1)), std::string(n.substr(0, blank))};
  }
  return {std::string(n), std::string()};
}

// zeile_nr_ goes up only when a new physical line begins, so every piece of a long line carries
// the same number.
bool aaf_leser::zeile(std::string& out) {
  if (pos_ >= text_.size()) return false;
  // The end of the current line is searched once, not again for each of its pieces.
  if (zeilen_ende_ <= pos_) {
    const std::size_t nl = text_.find('\n', pos_);
    zeilen_ende_ = nl == std::string::npos ? text_.size() : nl + 1;
    ++zeile_nr_;
  }
  std::size_t ende = zeilen_ende_;
  // A longer line is read in pieces, as a fixed line buffer does; never inside a character.
  if (ende - pos_ > kAafZeile) {
    ende = pos_ + kAafZeile;
    while (ende > pos_ + 1 && (static_cast<unsigned char>(text_[ende]) & 0xC0) == 0x80) --ende;
  }
  out.assign(text_, pos_, ende - pos_);
  pos_ = ende;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return true;
}

void aaf_leser::verwerfen(std::size_t zeile_nr, std::string_view name, std::string grund) {
  ++uebersprungen_;
  // The reasons of a huge damaged file would grow without bound; the count does not.
  if (verworfen_.size() < kAafGruende) {
    verworfen_.push_back({zeile_nr, zeichen_kurz(name), std::move(grund)});
  }
}

// Skips every line that does not begin with "#A93:", and also every line whose sixth character is
// '#'. Later pieces of an over-long line therefore rarely start a record.
std::optional<horoskop> aaf_leser::aaf_lesen(std::uint8_t hausflg) {
  std::string z;
  while (zeile(z)) {
    if (z.rfind("#A93:", 0) != 0 || (z.size() > 5 && z[5] == '#')) continue;
    const std::size_t nr = zeile_nr_;
    horoskop h;
    // Geschlecht stays 2 when the gender field is empty or holds a single character other than the
    // ones recognised below.
    h.record_kind = -1;
    h.daten.Geschlecht = 2;
    h.hausflg = hausflg;
    std::string_view land;
    bool ok = false;
    // After "#A93:" come six fields (surname, first name, gender, date, time, place); all text
    // after the sixth comma is the country.
    const auto f = split_commas(std::string_view(z).substr(5), 6, land, ok);
    if (!ok) {
      verwerfen(nr, std::string_view(z).substr(5, 40), "zu wenige Felder im #A93-Satz");
      continue;
    }
    const std::string_view nachname = trim(f[0]);
    const std::string_view vorname = trim(f[1]);
    // A first name of "*" counts as absent: "Müller,*" gives the name "Müller".
    h.daten.Name = !vorname.empty() && vorname != "*"
                       ? std::string(vorname) + " " + std::string(nachname)
                       : std::string(nachname);
    if (f[2].size() > 1) {
      verwerfen(nr, h.daten.Name, "ungültiges Geschlecht '" + zeichen_kurz(f[2]) + "'");
      continue;
    }
    if (f[2].size() == 1) {
      const char g = f[2][0];
      if (g == 'w' || g == 'W' || g == 'f' || g == 'F') h.daten.Geschlecht = 0;
      if (g == 'm' || g == 'M') h.daten.Geschlecht = 1;
    }
    std::string datum(trim(f[3]));
    if (datum.empty()) {
      verwerfen(nr, h.daten.Name, "kein Datum");
      continue;
    }
    // The calendar marker of real files: "g" Gregorian (removed), "j" Julian.
    if (datum.back() == 'g' || datum.back() == 'G') {
      datum.pop_back();
      h.daten.Gregorianisch = 1;
    } else if (datum.back() == 'j' || datum.back() == 'J') {
      datum.back() = 'j';
      h.daten.Gregorianisch = 0;
    }
    // A valid date takes the stored form with its marker character.
    const bool greg = h.daten.Gregorianisch != 0;
    const std::string datum_roh = datum;
    const auto p = astro::parse_date_text(datum, greg);
    if (!p) {
      verwerfen(nr, h.daten.Name,
                "ungültiges Datum '" + zeichen_kurz(datum_roh) + "' (Jahre -5000 bis 3000)");
      continue;
    }
    // The stored date is rebuilt from the parsed day, month and year, so its form does not depend
    // on how the file wrote it.
    h.daten.Datum = astro::date_text(p->day, p->month, p->year, greg);
    const auto zeit = aaf_zeit(f[4]);
    if (!zeit) {
      verwerfen(nr, h.daten.Name,
                "ungültige Zeit '" + zeichen_kurz(f[4]) + "' (00:00:00 bis 24:00:00)");
      continue;
    }
    h.daten.Zeit = *zeit;
    h.daten.geo.Ort = std::string(trim(f[5]));
    h.daten.geo.Land = std::string(trim(land));

    // The file ending right after an #A93 record ends the reading; that record is counted as
    // skipped.
    if (!zeile(z)) {
      verwerfen(nr, h.daten.Name, "der #B93-Satz fehlt");
      return std::nullopt;
    }
    // The line just read is not examined again as an #A93 record: the loop goes on with the line
    // after it.
    if (z.rfind("#B93:", 0) != 0) {
      verwerfen(nr, h.daten.Name, "der #B93-Satz fehlt");
      continue;
    }
    std::string_view flag;
    // Four fields come next (latitude, longitude and zone are b[1]..b[3]; b[0] is not read), and
    // whatever follows the fourth comma is the flag.
    const auto b = split_commas(std::string_view(z).substr(5), 4, flag, ok);
    if (!ok) {
      verwerfen(nr, h.daten.Name, "zu wenige Felder im #B93-Satz");
      continue;
    }
    const auto breite = aaf_breite(b[1]);
    if (!breite) {
      verwerfen(nr, h.daten.Name, "ungültige Breite '" + zeichen_kurz(b[1]) + "' (0n00 bis 90s00)");
      continue;
    }
    const auto laenge = aaf_laenge(b[2]);
    if (!laenge) {
      verwerfen(nr, h.daten.Name, "ungültige Länge '" + zeichen_kurz(b[2]) + "' (0e00 bis 180w00)");
      continue;
    }
    const auto zone = aaf_zone(b[3]);
    if (!zone) {
      verwerfen(nr, h.daten.Name,
                "ungültige Zeitzone '" + zeichen_kurz(b[3]) + "' (bis 15 Stunden)");
      continue;
    }
    h.daten.geo.Breite = *breite;
    h.daten.geo.Laenge = *laenge;
    h.daten.Zeit_Diff = *zone;
    const std::string_view fl = trim(flag);
    if (!fl.empty()) {
      const char c = fl[0];
      // The zone is the standard zone and Zeit-Diff is universal time minus clock time, so
      // summer time makes the difference smaller.
      double weniger = 0;
      // Example: zone "1hE00" gives -1.00; with flag '1' this becomes -1 - 1 = -2 hours, stored
      // packed as -2.00.
      if (c == '1' || c == 'w' || c == 'W') weniger = 1.0;
      if (c == 'h' || c == 'H') weniger = 0.5;
      if (c == '2') weniger = 2.0;
      if (weniger != 0) {
        h.daten.Zeit_Diff =
            astro::packed_from_decimal(astro::decimal_from_packed(h.daten.Zeit_Diff) - weniger);
      }
      // Flag 'l' with a zero zone derives the difference from the longitude: 11.35 (11°35′) is
      // 11.583°, divided by -15 gives -0.772 h, which is about -46 min 20 s.
      if ((c == 'l' || c == 'L') && h.daten.Zeit_Diff == 0.0) {
        h.daten.Zeit_Diff =
            astro::packed_from_decimal(astro::decimal_from_packed(h.daten.geo.Laenge) / -15.0);
      }
    }
    return h;
  }
  return std::nullopt;
}

// "48n08" gives 48.08 and "33s52" gives -33.52; a degree of 90 is allowed only with zero minutes
// and seconds.
std::optional<double> aaf_breite(std::string_view feld) {
  const drei br = lies_drei(feld);
  const char l = br.buchstabe;
  if (!br.ganz || (l != 'n' && l != 'N' && l != 's' && l != 'S')) return std::nullopt;
  if (!sexagesimal_ok(br, 90)) return std::nullopt;
  const double v = packed(br.a, br.b, br.c);
  return l == 's' || l == 'S' ? -v : v;
}

std::optional<double> aaf_laenge(std::string_view feld) {
  const drei la = lies_drei(feld);
  const char l = la.buchstabe;
  if (!la.ganz || (l != 'e' && l != 'E' && l != 'w' && l != 'W')) return std::nullopt;
  if (!sexagesimal_ok(la, 180)) return std::nullopt;
  const double v = packed(la.a, la.b, la.c);
  return l == 'w' || l == 'W' ? -v : v;
}

// There are two forms. When the field contains 'h', the 'h' must follow the hours ("1hE00");
// otherwise the letter follows the hours at once ("5W00"). East is negative here, the opposite of
// aaf_laenge.
std::optional<double> aaf_zone(std::string_view feld) {
  drei z;
  char sep = 0, h_ = 0;
  scanner s(feld);
  bool teile = false;
  if (feld.find('h') != std::string_view::npos) {
    teile = s.zahl(z.a) && s.zeichen(h_) && h_ == 'h' && s.zeichen(z.buchstabe) && s.zahl(z.b);
  } else {
    teile = s.zahl(z.a) && s.zeichen(z.buchstabe) && s.zahl(z.b);
  }
  if (!teile) return std::nullopt;
  if (s.zeichen(sep) && !s.zahl(z.c)) z.c = 0;
  const char l = z.buchstabe;
  if (l != 'e' && l != 'E' && l != 'w' && l != 'W') return std::nullopt;
  if (!sexagesimal_ok(z, 15)) return std::nullopt;
  const double v = packed(z.a, z.b, z.c);
  return l == 'e' || l == 'E' ? -v : v;
}

// Only the hours are required, and the character between the numbers may be anything: "14:30:05"
// gives 14.3005, "24:00:00" passes, and "24:00:01" fails.
std::optional<double> aaf_zeit(std::string_view feld) {
  const drei t = lies_drei(feld);
  if (!t.da || !sexagesimal_ok(t, 24)) return std::nullopt;
  return packed(t.a, t.b, t.c);
}

// Empty input gives nothing. Apart from a UTF-16 byte-order mark, UTF-16 is recognised when at
// least a third of the bytes are zero and 90% of the zeros share one parity. Example: 100 bytes of
// little-endian Latin text hold 50 zeros, all at odd places: 150 ≥ 100 and 500 ≥ 450. Any other
// zero byte, or control characters in more than 1% of the bytes, means binary data; tab, CR, LF,
// form feed and 0x1A are not counted.
std::optional<std::string> aaf_datei_fehler(std::string_view bytes) {
  const auto u = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 2 && ((u(0) == 0xFF && u(1) == 0xFE) || (u(0) == 0xFE && u(1) == 0xFF))) {
    return "Die Datei ist in UTF-16 geschrieben; AAF-Dateien sind 8-Bit-Text (UTF-8 oder "
           "Windows-1252).";
  }
  std::size_t steuer = 0, nullen = 0, nullen_gerade = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = u(i);
    if (c == 0) {
      ++nullen;
      if (i % 2 == 0) ++nullen_gerade;
    }
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A) ++steuer;
  }
  // Latin text in UTF-16 has a zero byte in nearly every other place, all on one side.
  const std::size_t seite = std::max(nullen_gerade, nullen - nullen_gerade);
  if (nullen * 3 >= bytes.size() && seite * 10 >= nullen * 9) {
    return "Die Datei ist in UTF-16 geschrieben; AAF-Dateien sind 8-Bit-Text (UTF-8 oder "
           "Windows-1252).";
  }
  if (nullen > 0 || steuer * 100 > bytes.size()) {
    return "Die Datei ist keine Textdatei (sie enthält Binärdaten).";
  }
  return std::nullopt;
}

// The gender is always written as "x" and the sign of the time is dropped. The zone is written
// with 'e' for a negative Zeit_Diff, matching aaf_zone, and with the flag 0, so reading it back
// applies no summer time.
std::string aaf_schreiben(const horoskop& h, bool mit_positionen) {
  const chart::grund_daten& d = h.daten;
  const auto [nachname, vorname] = aaf_name_teilen(d.Name);
  std::string out = "#A93:" + nachname + "," + vorname + ",x," + d.Datum + ",";
  const astro::HourMinSec zeit = astro::split_packed_hms(std::fabs(d.Zeit));
  char buf[128];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", zeit.hours, zeit.min, zeit.sec);
  out += buf;
  out += "," + d.geo.Ort + "," + d.geo.Land + "\n";

  // The #B93 field that the reader skips carries the Julian day with four decimals.
  std::snprintf(buf, sizeof buf, "#B93:%.4f,", std::isfinite(h.julian_day) ? h.julian_day : 0.0);
  out += buf;
  out += koordinate(d.geo.Breite, 'n', 's') + "," + koordinate(d.geo.Laenge, 'e', 'w');
  const double zd = std::isfinite(d.Zeit_Diff) ? d.Zeit_Diff : 0.0;
  const astro::HourMinSec zone = astro::split_packed_hms(std::fabs(zd));
  // Example: Zeit_Diff -1.00 is written as "1he00:00".
  std::snprintf(buf, sizeof buf, ",%dh%c%02d:%02d,0\n", zone.hours, zd < 0 ? 'e' : 'w', zone.min,
                zone.sec);
  out += buf;
  out += "#COM:" + d.Text1 + " " + d.Text2 + "\n";
  if (!mit_positionen) return out;

  out += "#VR_TYPE:" + h.Bezeichnung + "\n";
  out += "#RX_TPOSs:";
  // Bodies 0..10, then 12..18 with their codes, then lon[23], lon[24] and six house cusps; every
  // value is followed by a comma.
  for (std::size_t b = 0; b <= 10; ++b) out += zeichen_pos(h.lon[b], true) + ",";
  out += "\n#RX_GVALm:";
  for (std::size_t b = 0; b <= 10; ++b) out += grad_min(h.daymot[b], 'd', 'r') + ",";
  out += "\n#RX_BPOSm:";
  for (std::size_t b = 0; b <= 10; ++b) out += grad_min(h.lat[b], 'n', 's') + ",";
  out += "\n#TPOSs:";
  for (std::size_t b = 12; b <= 18; ++b) {
    out += std::string(kKoerperCodes[b - 12]) + zeichen_pos(h.lon[b], true) + ",";
  }
  out += "\n#GVALm:";
  for (std::size_t b = 12; b <= 18; ++b) {
    out += std::string(kKoerperCodes[b - 12]) + grad_min(h.daymot[b], 'd', 'r') + ",";
  }
  out += "\n#BPOSm:";
  for (std::size_t b = 12; b <= 18; ++b) {
    out += std::string(kKoerperCodes[b - 12]) + grad_min(h.lat[b], 'n', 's') + ",";
  }
  out += "\n#H_TPOSm:";
  out += zeichen_pos(h.lon[23], false) + ",";
  out += zeichen_pos(h.lon[24], false) + ",";
  for (std::size_t c : {1, 2, 3, 10, 11, 12}) out += zeichen_pos(h.haus[c], false) + ",";
  constexpr std::array<std::string_view, 3> kSysteme{"GO", "PL", "EA"};
  // A house flag above 2 is written as the third system code.
  out += std::string(kSysteme[std::min<std::size_t>(h.hausflg, 2)]) + "\n";
  return out;
}

// Falls back to the UTF-8 text unchanged when code page 1252 cannot hold it.
std::string aaf_kodieren(std::string_view utf8) {
  if (auto cp = base::utf8_to_cp1252(utf8)) return *cp;
  return std::string(utf8);
}

// A read-only database sets fehler at once, so no record is read, although the transaction is
// still opened and ended. An uncalculable chart stops the import when data are missing; otherwise
// it is skipped, and the import goes on only when `alle` is set.
aaf_import_ergebnis aaf_importieren(std::string_view datei_bytes, datenbank& db,
                                    chart::CalcContext& ctx, std::uint8_t hausflg, bool alle,
                                    const std::function<void(const horoskop&)>& jedes,
                                    bool fehlende_erlaubt) {
  aaf_import_ergebnis r;
  aaf_leser leser(datei_bytes);
  fehlende_wache wache(ctx, fehlende_erlaubt);
  // Rows of the open group: counted and shown only once they are committed.
  std::vector<horoskop> offen;
  // Counts and passes on the open rows only after their commit.
  auto festgeschrieben = [&] {
    r.gespeichert += offen.size();
    if (jedes) {
      for (const horoskop& h : offen) jedes(h);
    }
    offen.clear();
  };
  // Only the first error is kept; later losses still add to the count.
  auto verloren = [&](const std::string& grund) {
    r.nicht_gespeichert += offen.size();
    if (r.fehler.empty()) {
      r.fehler = offen.empty()
                     ? grund
                     : std::to_string(offen.size()) + " Horoskop(e) nicht gespeichert: " + grund;
    }
    offen.clear();
  };
  if (db.schreibgeschuetzt()) {
    r.fehler = "Die Datenbank ist schreibgeschützt; nichts wurde gespeichert.";
  }
  {
    datenbank::sammel_transaktion t(db, 1000);
    if (!t.ok() && r.fehler.empty()) r.fehler = "Nichts gespeichert: " + t.fehler();
    while (r.fehler.empty()) {
      auto h = leser.aaf_lesen(hausflg);
      if (!h) break;
      ++r.gelesen;
      wache.neue_rechnung();
      // A result other than 1 counts as a failed calculation.
      if (chart::calculate(*h, chart::kFromInput, chart::typ::Radix, ctx) != 1) {
        if (wache.etwas_fehlt()) {
          r.fehler = wache.meldung(h->daten.Name, h->daten.Datum);
          break;
        }
        ++r.uebersprungen;
        r.verworfene.push_back({0, h->daten.Name, "nicht berechenbar"});
        if (!alle) break;
        continue;
      }
      ++r.berechnet;
      if (!wache.speichern_erlaubt()) {
        r.fehler = wache.meldung(h->daten.Name, h->daten.Datum);
        break;
      }
      if (db.horoskop_speichern(*h, nullptr, {}, wache.marke())) {
        offen.push_back(*h);
        // The row count of the transaction is raised; a failure there loses the whole open group.
        if (!t.zeile()) {
          verloren(t.fehler());
          break;
        }
        // No open rows just after a row was added is taken as the group having been committed.
        if (t.offene_zeilen() == 0) festgeschrieben();
      } else {
        ++r.nicht_gespeichert;
        // With the transaction broken, it is ended and its uncommitted rows count as lost.
        if (!t.ok()) {
          t.ende();
          verloren(t.fehler());
          if (r.fehler.empty()) r.fehler = t.fehler();
          break;
        }
        if (r.fehler.empty()) {
          r.fehler = "'" + h->daten.Name + "' konnte nicht gespeichert werden: " +
                     (db.letzter_fehler().empty() ? std::string("unbekannter Fehler")
                                                  : db.letzter_fehler());
        }
        break;
      }
      if (!alle) break;
    }
    // Commits whatever is still open when the loop ends, whether after the last record or after an
    // error.
    if (!offen.empty() || t.offene_zeilen() > 0) {
      if (t.ende()) {
        festgeschrieben();
      } else {
        verloren(t.fehler());
      }
    } else {
      t.ende();
    }
  }
  // The reader's skips are added after the import's own, and the list stays capped at kAafGruende.
  r.uebersprungen += leser.uebersprungen();
  for (const auto& v : leser.verworfene()) {
    if (r.verworfene.size() >= kAafGruende) break;
    r.verworfene.push_back(v);
  }
  return r;
}

bool aaf_datei_schreiben(const std::string& path, const std::string& text, bool anfuegen,
                         std::string& fehler) {
  // A regular file is written whole anew with the earlier records in front; a device or pipe
  // takes just the new ones.
  std::string inhalt;
  struct stat st {};
  // Appending to a regular file reads its old content, up to kMaxAafDatei, and a failed read
  // aborts with `fehler` set; a missing file or a non-regular one gets only the new text.
  if (anfuegen && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    const auto alt = datei_lesen_begrenzt(path, kMaxAafDatei, fehler);
    if (!alt) return false;
    inhalt = *alt;
  }
  inhalt += text;
  return base::write_output_file(path, inhalt, fehler);
}

}  // namespace storage
