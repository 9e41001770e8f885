/*
 * Reads zone tables from the text of an atlas zone file and converts packed sexagesimal numbers.
 * token_leser cuts the text into tokens; each table after the first begins after a line starting
 * with '#' and holds a '/' comment, a '<' value before the first change and date, time, value
 * triples. tafel_suchen walks one table to the value in force at a query, tafel_lesen collects its
 * entries; both stop at a redirect "=REF".
 */
#include "places/zonen.h"

#include <cmath>

namespace places {

namespace {

bool trenner(char c) {
  return c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

// Tokens of a zone file: separated by tab, carriage return, line feed or a zero byte.
class token_leser {
 public:
  explicit token_leser(std::string_view text) : text_(text) {}

  // Tokens are never empty, so callers may read their first character; the view points into the
  // constructor's text, which must outlive it.
  std::optional<std::string_view> naechstes() {
    while (pos_ < text_.size() && trenner(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return std::nullopt;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !trenner(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }

  // Skips whole lines until the n-th line that begins with '#' has been read; false when the
  // text ends first.
  bool tafeln_ueberspringen(int n) {
    // Expects pos_ at the start of a line; with n = 2 every line up to and including the second
    // '#' line is passed.
    int gefunden = 0;
    while (gefunden < n) {
      if (pos_ >= text_.size()) return false;
      const std::size_t ende = text_.find('\n', pos_);
      if (text_[pos_] == '#') ++gefunden;
      pos_ = ende == std::string_view::npos ? text_.size() : ende + 1;
    }
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Past the end an empty view comes back instead of the exception substr would throw.
std::string_view teil(std::string_view s, std::size_t pos, std::size_t n) {
  if (pos >= s.size()) return {};
  return s.substr(pos, n);
}

// DDMMYYYY -> YYYYMMDD
std::string datum_umstellen(std::string_view d) {
  // "24031990" becomes "19900324", which orders dates correctly under string comparison.
  std::string k;
  k += teil(d, 4, 4);
  k += teil(d, 2, 2);
  k += teil(d, 0, 2);
  return k;
}

double trunc_part(double x) {
  return std::trunc(x);
}

}  // namespace

std::optional<std::string> zeit_normieren(std::string text) {
  const std::size_t colon = text.find(':');
  if (colon != std::string::npos) text[colon] = '.';
  const std::size_t dot = text.find('.');
  // Zeros in front can only move an existing '.' to the third place.
  if (dot == std::string::npos || dot > 2) return std::nullopt;
  // "2:0" has its '.' at index 1, so one zero in front gives "02.0" and padding gives "02.00";
  // ".5" becomes "00.50".
  text.insert(0, 2 - dot, '0');
  while (text.size() < 5) text.push_back('0');
  return text;
}

tafel_ergebnis tafel_suchen(std::string_view datei, int tafel, std::string_view datum_schluessel,
                            std::string_view zeit, std::string& wert, std::string& letztes_datum) {
  tafel_ergebnis e;
  token_leser leser(datei);
  if (tafel > 1 && !leser.tafeln_ueberspringen(tafel - 1)) {
    e.tafel_fehlt = true;
    e.ergebnis = tafel_ergebnis::art::ende;
    return e;
  }
  for (;;) {
    const auto token = leser.naechstes();
    // A '#' token starts the next table, so this table ends with the value read so far.
    if (!token || (*token)[0] == '#') {
      e.ergebnis = tafel_ergebnis::art::ende;
      return e;
    }
    if ((*token)[0] == '/') continue;
    if ((*token)[0] == '<') {
      const auto datum = leser.naechstes();
      if (!datum) continue;  // the next read meets the end
      letztes_datum = std::string(*datum);
      const auto w = leser.naechstes();
      if (w) wert = std::string(*w);
      continue;
    }
    letztes_datum = std::string(*token);
    const auto eintrag_zeit = leser.naechstes();
    const auto eintrag_wert = eintrag_zeit ? leser.naechstes() : std::nullopt;
    if (!eintrag_wert) {
      // An entry cut off by the end of the file does not count.
      e.ergebnis = tafel_ergebnis::art::ende;
      return e;
    }
    const auto normiert = zeit_normieren(std::string(*eintrag_zeit));
    if (!normiert) {
      e.ergebnis = tafel_ergebnis::art::ungueltig;
      return e;
    }
    const std::string schluessel = datum_umstellen(*token);
    // Compared as strings, so the query time must be normalised: query 19800401 01.30 against an
    // entry 01041980 02.00 stops here, leaving wert at the value before that change.
    if (datum_schluessel < schluessel || (datum_schluessel == schluessel && zeit < *normiert)) {
      e.ergebnis = tafel_ergebnis::art::gefunden;
      return e;
    }
    // The entry's value is in force from here on; for a redirect wert keeps the whole "=REF" text.
    wert = std::string(*eintrag_wert);
    if (wert[0] == '=') {
      e.ergebnis = tafel_ergebnis::art::umleitung;
      e.umleitung = wert.substr(1);
      return e;
    }
  }
}

std::optional<zonen_tafel> tafel_lesen(std::string_view datei, int tafel) {
  token_leser leser(datei);
  if (tafel > 1 && !leser.tafeln_ueberspringen(tafel - 1)) return std::nullopt;
  zonen_tafel t;
  for (;;) {
    const auto token = leser.naechstes();
    if (!token || (*token)[0] == '#') return t;
    if ((*token)[0] == '/') {
      if (t.name.empty()) t.name = std::string(token->substr(1));
      continue;
    }
    zonen_eintrag e;
    if ((*token)[0] == '<') {
      const auto datum = leser.naechstes();
      const auto wert = datum ? leser.naechstes() : std::nullopt;
      // An unfinished '<' entry ends the table with what was read.
      if (!wert) return t;
      e.datum = std::string(*datum);
      e.wert = std::string(*wert);
      e.vorab = true;
    } else {
      const auto zeit = leser.naechstes();
      const auto wert = zeit ? leser.naechstes() : std::nullopt;
      if (!wert) return t;  // cut off by the end of the file
      const auto normiert = zeit_normieren(std::string(*zeit));
      if (!normiert) return std::nullopt;
      e.datum = std::string(*token);
      e.zeit = *normiert;
      e.wert = std::string(*wert);
    }
    t.eintraege.push_back(e);
    if (e.wert[0] == '=') return t;
  }
}

double decimal_to_packed(double x) {
  // The same step twice: the hour fraction times 0.6 gives minutes as hundredths, then their
  // fraction gives seconds, so 1.5 becomes 1.30. std::trunc cuts toward zero, so -1.5 gives -1.30.
  const double q = trunc_part(x) + (x - trunc_part(x)) * 0.6;
  const double h = 100.0 * q;
  return (trunc_part(h) + (h - trunc_part(h)) * 0.6) / 100.0;
}

double packed_to_decimal(double v) {
  const auto step = [](double x) {
    // The nudge goes away from zero so both signs are treated alike; step reads the hundredths as
    // sixtieths, first on the seconds (100·v), then on the minutes: 13.24 gives 13.4.
    const double s = x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0);
    x += s * 1e-12;  // keeps 0.2999999 from losing a minute
    return trunc_part(x) + (x - trunc_part(x)) * 5.0 / 3.0;
  };
  return step(step(100.0 * v) / 100.0);
}

double lmt_zeit_diff(double laenge_packed) {
  // Fifteen degrees make one hour and east comes out negative: 13.24 (13.4°) gives -0.89333 h,
  // packed -0.5336, 53 minutes 36 seconds.
  return decimal_to_packed(packed_to_decimal(laenge_packed) / -15.0);
}

}  // namespace places
