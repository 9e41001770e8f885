/*
 * Builds a place's zone history from its atlas table and answers questions with it. zone_history
 * turns each atlas entry into a ZoneStep: the offset (universal minus local time, packed h.mmss)
 * and the universal-time second from which it holds. It drops repeated values and keeps the start
 * times non-decreasing, so every reader below can rely on a sorted step list. step_at_ut and
 * present_moment look up an instant; read_local classifies a typed clock time as unique, skipped
 * or repeated, and local_reading_warning puts the last two into words. derivation_lines explains
 * one step, telling summer time from standard time by the neighbouring steps.
 */
#include "document/zone_derivation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "astro/calendar.h"
#include "places/zonen.h"

namespace document {

namespace {

constexpr std::int64_t kDay = 86400;
// Stands for "since ever". It is half the minimum so that adding an offset of a few hours cannot
// overflow.
constexpr std::int64_t kEver = std::numeric_limits<std::int64_t>::min() / 2;
// Summer time lasts up to about seven months: the standard zone lies within nine months.
constexpr std::int64_t kSummerReach = 275 * kDay;

// Packed h.mmss to whole seconds, rounded; for example, packed −1.00 gives −3600. All comparisons
// of offsets go through this, so they are exact integers, not doubles.
std::int64_t seconds_of_packed(double packed) {
  return std::llround(astro::decimal_from_packed(packed) * 3600.0);
}

double packed_of_seconds(std::int64_t s) {
  return astro::packed_from_decimal(static_cast<double>(s) / 3600.0);
}

// Reads exactly n decimal digits at pos. It gives nullopt when the text is too short or any
// character is not a digit.
std::optional<int> number(const std::string& s, std::size_t pos, std::size_t n) {
  if (pos + n > s.size()) return std::nullopt;
  int v = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

// Local clock time of a table entry (DDMMYYYY, hh.mm) in seconds.
std::optional<std::int64_t> entry_local(const places::zonen_eintrag& e) {
  // The date is DDMMYYYY. The time is hh?mm, and the character at index 2 is skipped whatever it
  // is.
  const auto d = number(e.datum, 0, 2), m = number(e.datum, 2, 2), y = number(e.datum, 4, 4);
  const auto hh = number(e.zeit, 0, 2), mm = number(e.zeit, 3, 2);
  if (!d || !m || !y || !hh || !mm) return std::nullopt;
  // Entries are always read in the Gregorian calendar.
  return seconds_of(*d, *m, *y, *hh * 3600 + *mm * 60, true);
}

std::string two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

std::string entry_date_text(const places::zonen_eintrag& e) {
  std::string t = e.datum.size() >= 8
                      ? e.datum.substr(0, 2) + "." + e.datum.substr(2, 2) + "." + e.datum.substr(4)
                      : e.datum;
  if (e.zeit.size() >= 5) t += " " + e.zeit.substr(0, 2) + ":" + e.zeit.substr(3, 2);
  return t;
}

// German names of the standard zones by their offset in seconds east of Greenwich.
std::string zone_name(std::int64_t east) {
  switch (east) {
    case 0:
      return "WEZ";
    case 3600:
      return "MEZ";
    case 7200:
      return "OEZ";
    case 10800:
      return "MSK";
    default:
      break;
  }
  // For offsets without a name, the offset is formatted as the history stores it (west positive)
  // and then its sign is flipped. For example, east 19800 gives "−5:30", which becomes "UTC+5:30".
  // The minus sign is three bytes, hence substr(3).
  const std::string s = signed_hours_text(packed_of_seconds(-east));
  // The zone named by its own offset, as the clock reads it against universal time.
  std::string t = s;
  if (!t.empty() && t[0] == '+')
    t = "\xE2\x88\x92" + t.substr(1);
  else if (t.rfind("\xE2\x88\x92", 0) == 0)
    t = "+" + t.substr(3);
  return "UTC" + t;
}

}  // namespace

std::int64_t seconds_of(int day, int month, int year, std::int64_t second_of_day, bool gregorian) {
  // The Julian day at 0h of the date, minus the Julian day of 1 January 1970 0h, gives the whole
  // days since the epoch.
  const double jd = astro::julian_day(month, day, year, 0.0, gregorian);
  const auto days = static_cast<std::int64_t>(std::llround(jd - 2440587.5));
  return days * kDay + second_of_day;
}

std::optional<ZoneHistory> zone_history(const places::zonen_verlauf& atlas) {
  ZoneHistory h;
  h.atlas = atlas;
  // An LMT entry takes its offset from the place's longitude, not from its value text.
  const double lmt = places::lmt_zeit_diff(places::koordinate_lesen(atlas.laenge, true));
  std::int64_t before = 0;  // seconds of the value in force before an entry
  for (std::size_t i = 0; i < atlas.eintraege.size(); ++i) {
    const places::zonen_eintrag& e = atlas.eintraege[i];
    ZoneStep s;
    s.entry = i;
    s.lmt = e.wert.rfind("LMT", 0) == 0;
    if (s.lmt) {
      s.zeit_diff = lmt;
    } else {
      // Colons and commas become dots, so "-1:00" and "-1,00" read like "-1.00". A value with no
      // leading number makes the whole history fail.
      std::string w = e.wert;
      for (char& c : w)
        if (c == ':' || c == ',') c = '.';
      char* end = nullptr;
      s.zeit_diff = std::strtod(w.c_str(), &end);
      if (end == w.c_str()) return std::nullopt;
    }
    // The first kept step and every "vorab" entry hold since ever.
    if (e.vorab || h.steps.empty()) {
      s.from_ut = kEver;
    } else {
      const auto local = entry_local(e);
      if (!local) return std::nullopt;
      // The entry's date is a clock time under the previous value. Since the offset is universal
      // minus local, UT = local + before; for example, 02:00 local under −1:00 is 01:00 UT.
      s.from_ut = *local + before;
    }
    // A closing entry that repeats the value changes nothing.
    if (!h.steps.empty() && h.steps.back().zeit_diff == s.zeit_diff && h.steps.back().lmt == s.lmt)
      continue;
    // Clamps a start that lies before the previous one. This keeps from_ut sorted, which
    // step_at_ut's binary search needs.
    if (!h.steps.empty() && s.from_ut < h.steps.back().from_ut) s.from_ut = h.steps.back().from_ut;
    // Only kept steps update before, so the next entry's date is read under the value actually in
    // force.
    before = seconds_of_packed(s.zeit_diff);
    h.steps.push_back(s);
  }
  if (h.steps.empty()) return std::nullopt;
  return h;
}

const ZoneStep& step_at_ut(const ZoneHistory& h, std::int64_t ut) {
  // Finds the first step starting after ut; the one before it is in force. An instant before all
  // steps falls back to the first step.
  auto it = std::upper_bound(h.steps.begin(), h.steps.end(), ut,
                             [](std::int64_t t, const ZoneStep& s) { return t < s.from_ut; });
  if (it == h.steps.begin()) return h.steps.front();
  return *(it - 1);
}

LocalReading read_local(const ZoneHistory& h, std::int64_t local) {
  LocalReading r;
  std::vector<std::size_t> hits;
  for (std::size_t i = 0; i < h.steps.size(); ++i) {
    // Each step's offset turns the local time into a candidate UT. The step reads the local time
    // when that UT lies in its own window, from its start to the next step's start.
    const std::int64_t ut = local + seconds_of_packed(h.steps[i].zeit_diff);
    const bool after_start = i == 0 || ut >= h.steps[i].from_ut;
    const bool before_end = i + 1 == h.steps.size() || ut < h.steps[i + 1].from_ut;
    if (after_start && before_end) hits.push_back(i);
  }
  if (hits.size() == 1) {
    r.unique = &h.steps[hits[0]];
    return r;
  }
  // With two or more hits the clock was set back, and the first two hits give the steps before and
  // after the change.
  if (hits.size() >= 2) {
    r.kind = LocalReading::Kind::Repeated;
    r.earlier = &h.steps[hits[0]];
    r.later = &h.steps[hits[1]];
    r.change_ut = r.later->from_ut;
    return r;
  }
  // Skipped: the change whose jump covers the local time.
  r.kind = LocalReading::Kind::Skipped;
  for (std::size_t i = 1; i < h.steps.size(); ++i) {
    const std::int64_t t = h.steps[i].from_ut;
    const std::int64_t old_local = t - seconds_of_packed(h.steps[i - 1].zeit_diff);
    const std::int64_t new_local = t - seconds_of_packed(h.steps[i].zeit_diff);
    // With no hit, this looks for the change whose jump covers the local time. For example, a
    // change at 01:00 UT from −1:00 to −2:00 moves the clock from 02:00 to 03:00, so local 02:30
    // falls in [02:00, 03:00).
    if (local >= old_local && local < new_local) {
      r.earlier = &h.steps[i - 1];
      r.later = &h.steps[i];
      r.change_ut = t;
      return r;
    }
  }
  // If no change covers it either, the reading falls back to the last step as unique.
  r.kind = LocalReading::Kind::Unique;
  r.unique = &h.steps.back();
  return r;
}

bool same_zone(double a, double b) {
  return seconds_of_packed(a) == seconds_of_packed(b);
}

std::string signed_hours_text(double packed) {
  // Prints seconds only when they are not zero, for example "+0:39:56" versus "−1:00". Zero gets
  // no sign.
  const std::int64_t s = seconds_of_packed(packed);
  const std::int64_t a = s < 0 ? -s : s;
  char b[32];
  if (a % 60 != 0)
    std::snprintf(b, sizeof b, "%lld:%02lld:%02lld", static_cast<long long>(a / 3600),
                  static_cast<long long>(a % 3600 / 60), static_cast<long long>(a % 60));
  else
    std::snprintf(b, sizeof b, "%lld:%02lld", static_cast<long long>(a / 3600),
                  static_cast<long long>(a % 3600 / 60));
  if (s == 0) return b;
  return (s < 0 ? std::string("\xE2\x88\x92") : std::string("+")) + b;
}

std::vector<std::string> derivation_lines(const ZoneHistory& h, const ZoneStep& step) {
  std::vector<std::string> lines;
  const std::int64_t zd = seconds_of_packed(step.zeit_diff);
  if (step.lmt) {
    lines.push_back("Ortszeit von " + h.atlas.ort + " " + signed_hours_text(step.zeit_diff));
  } else {
    // Summer time: within nine months before and after the step the clock is set back to a
    // less eastern zone, the standard time; a lasting change of zone is not summer time.
    std::int64_t standard = zd;
    // The position of step within h.steps. step must be an element of this history's list, or idx
    // fails the bound check and standard stays at zd.
    const auto idx = static_cast<std::size_t>(&step - h.steps.data());
    // Steps that hold since ever are not examined, which also keeps from_ut − kSummerReach from
    // overflowing.
    if (idx < h.steps.size() && step.from_ut != kEver) {
      std::optional<std::int64_t> before, after;
      for (std::size_t i = 0; i < h.steps.size(); ++i) {
        const ZoneStep& s = h.steps[i];
        if (s.lmt || i == idx) continue;
        const std::int64_t v = seconds_of_packed(s.zeit_diff);
        // The last step has no successor, so its own start stands for its end.
        const std::int64_t end = i + 1 < h.steps.size() ? h.steps[i + 1].from_ut : s.from_ut;
        // For both neighbours this takes the greatest offset, that is, the most western zone,
        // among the non-LMT steps in force within the reach before and after.
        if (i < idx && end > step.from_ut - kSummerReach) before = std::max(before.value_or(v), v);
        if (i > idx && s.from_ut < step.from_ut + kSummerReach)
          after = std::max(after.value_or(v), v);
      }
      // A step is summer time only when both sides have a more western zone. For example, MEZ
      // (−3600) on both sides of −7200 gives a standard of −3600 and a summer time of +1:00.
      if (before && after && *before > zd && *after > zd) standard = std::min(*before, *after);
    }
    lines.push_back("Zonenzeit " + zone_name(-standard) + " " +
                    signed_hours_text(packed_of_seconds(standard)));
    if (standard != zd) {
      const std::int64_t summer = standard - zd;
      // A shift of two hours or more is called "Doppelte Sommerzeit".
      lines.push_back(std::string(summer >= 2 * 3600 ? "Doppelte Sommerzeit " : "Sommerzeit ") +
                      signed_hours_text(packed_of_seconds(summer)));
    }
  }
  // The unsigned size of the offset. A positive offset (clock behind UT) is West, and zero or
  // negative is Ost.
  const std::string betrag = signed_hours_text(packed_of_seconds(zd < 0 ? -zd : zd));
  lines.push_back("Zonendifferenz " + signed_hours_text(step.zeit_diff) + " (Zone " +
                  (betrag[0] == '+' ? betrag.substr(1) : betrag) + (zd > 0 ? " West" : " Ost") +
                  ")");
  const places::zonen_eintrag& e = h.atlas.eintraege[step.entry];
  std::string eintrag;
  // A "vorab" entry is shown up to the date of the next entry that is not "vorab", if there is
  // one.
  if (e.vorab) {
    eintrag = "\xE2\x80\x9E<\xE2\x80\x9C " + e.wert;
    for (std::size_t i = step.entry + 1; i < h.atlas.eintraege.size(); ++i)
      if (!h.atlas.eintraege[i].vorab) {
        eintrag += " bis " + entry_date_text(h.atlas.eintraege[i]);
        break;
      }
  } else {
    eintrag = entry_date_text(e) + " " + e.wert;
  }
  lines.push_back("Atlas: Zonentafel " + h.atlas.datei + " #" + std::to_string(h.atlas.tafel) +
                  (h.atlas.name.empty() ? std::string() : " (" + h.atlas.name + ")") +
                  ", Eintrag " + eintrag);
  return lines;
}

std::string local_reading_warning(const LocalReading& r, const std::string& date_text,
                                  const std::string& time_text) {
  // Only a skipped or repeated reading with both steps set gives text.
  if (r.kind == LocalReading::Kind::Unique || r.earlier == nullptr || r.later == nullptr) return {};
  const auto clock = [&](const ZoneStep& s) {
    // The clock reading at the change instant under the given step. The double modulo wraps a
    // negative local time into 0 to 86399 seconds.
    const std::int64_t local = r.change_ut - seconds_of_packed(s.zeit_diff);
    const std::int64_t in_day = ((local % kDay) + kDay) % kDay;
    return two(static_cast<int>(in_day / 3600)) + ":" + two(static_cast<int>(in_day % 3600 / 60));
  };
  if (r.kind == LocalReading::Kind::Skipped)
    return "Die Zeit " + time_text + " gibt es am " + date_text + " nicht: die Uhr sprang um " +
           clock(*r.earlier) + " auf " + clock(*r.later) + ". Gemeint ist die Zeit mit " +
           signed_hours_text(r.earlier->zeit_diff) + " (vor der Umstellung) oder mit " +
           signed_hours_text(r.later->zeit_diff) + " (danach).";
  return "Die Zeit " + time_text + " gab es am " + date_text + " zweimal: die Uhr wurde um " +
         clock(*r.earlier) + " auf " + clock(*r.later) + " zurückgestellt. Beim ersten Mal gilt " +
         signed_hours_text(r.earlier->zeit_diff) + ", beim zweiten Mal " +
         signed_hours_text(r.later->zeit_diff) + ".";
}

PresentMoment present_moment(std::int64_t ut, const ZoneHistory* h, double fallback) {
  PresentMoment p;
  p.zeit_diff = h != nullptr ? step_at_ut(*h, ut).zeit_diff : fallback;
  const std::int64_t local = ut - seconds_of_packed(p.zeit_diff);
  // A floor division, so times before 1970 land on the previous day. For example, local −1 gives
  // days −1 and in_day 86399, that is, 23:59:59 on 31 December 1969.
  const std::int64_t days = local >= 0 ? local / kDay : -((-local + kDay - 1) / kDay);
  const std::int64_t in_day = local - days * kDay;
  const astro::CalendarDate c =
      astro::calendar_from_jd(2440587.5 + static_cast<double>(days) + 0.5, true);
  p.year = c.year;
  p.month = c.month;
  p.day = c.day;
  p.hour = static_cast<int>(in_day / 3600);
  p.minute = static_cast<int>(in_day % 3600 / 60);
  p.second = static_cast<int>(in_day % 60);
  return p;
}

}  // namespace document
