/*
 * Reads compiled TZif zone files into a zone_history: the type in force at first plus the later
 * changes of offset. For files whose transitions stop early, it appends changes generated from the
 * footer's POSIX TZ rule up to last_year. zone_table then writes the history as a text table of
 * local change times and offsets. days_from_civil and civil_from_days convert between days since
 * 1970-01-01 and proleptic Gregorian dates for both the rule expansion and the table's dates.
 */
#include "datagen/atlas/tzif.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

namespace atlasgen {

namespace {

// Anything earlier is zic's "big bang" placeholder, not history.
constexpr std::int64_t kEarliest = -100000000000LL;

std::uint32_t be32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

std::int64_t be64(const unsigned char* p) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(be32(p)) << 32 | be32(p + 4));
}

// POSIX TZ rule string, the part that says when summer time begins and ends.
struct tz_rule {
  char kind = 'M';  // 'M' month.week.day, 'J' Julian day 1..365, 'n' day 0..365
  int month = 0, week = 0, day = 0;
  std::int64_t time = 7200;  // local seconds after midnight
};

// Offsets are seconds east of UTC, the negation of the POSIX text.
struct tz_string {
  std::int32_t std_off = 0;
  std::int32_t dst_off = 0;
  std::string std_abbr, dst_abbr;
  bool has_dst = false;
  tz_rule start, end;
};

class tz_parser {
 public:
  explicit tz_parser(const std::string& s) : s_(s) {}

  // Parses "std offset [dst [offset] ,start,end]". For "CET-1CEST,M3.5.0,M10.5.0/3", std_off is
  // 3600, dst_off 7200, start is the last March Sunday at 7200 s, and end is the last October
  // Sunday at 10800 s.
  std::optional<tz_string> parse() {
    tz_string t;
    if (!name(t.std_abbr)) return std::nullopt;
    std::int64_t off = 0;
    if (!offset(off)) return std::nullopt;
    t.std_off = static_cast<std::int32_t>(-off);
    if (pos_ == s_.size()) return t;
    if (!name(t.dst_abbr)) return std::nullopt;
    t.has_dst = true;
    // Without an explicit summer offset, summer time is one hour ahead of standard time.
    t.dst_off = t.std_off + 3600;
    if (pos_ < s_.size() && s_[pos_] != ',') {
      if (!offset(off)) return std::nullopt;
      t.dst_off = static_cast<std::int32_t>(-off);
    }
    // Summer time requires both rules; a string with summer time but without them is rejected.
    if (pos_ >= s_.size() || s_[pos_] != ',') return std::nullopt;
    ++pos_;
    if (!rule(t.start)) return std::nullopt;
    if (pos_ >= s_.size() || s_[pos_] != ',') return std::nullopt;
    ++pos_;
    if (!rule(t.end)) return std::nullopt;
    return t;
  }

 private:
  // The <...> form takes any characters, such as "<+03>". The plain form needs at least three
  // letters.
  bool name(std::string& out) {
    if (pos_ < s_.size() && s_[pos_] == '<') {
      const auto close = s_.find('>', pos_);
      if (close == std::string::npos) return false;
      out = s_.substr(pos_ + 1, close - pos_ - 1);
      pos_ = close + 1;
      return true;
    }
    const std::size_t start = pos_;
    while (pos_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    out = s_.substr(start, pos_ - start);
    return out.size() >= 3;
  }

  bool number(std::int64_t& v) {
    if (pos_ >= s_.size() || !std::isdigit(static_cast<unsigned char>(s_[pos_]))) return false;
    v = 0;
    while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
      v = v * 10 + (s_[pos_++] - '0');
    }
    return true;
  }

  // [+-]hh[:mm[:ss]] in seconds
  bool offset(std::int64_t& v) {
    int sign = 1;
    if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) sign = s_[pos_++] == '-' ? -1 : 1;
    std::int64_t h = 0, m = 0, sec = 0;
    if (!number(h)) return false;
    if (pos_ < s_.size() && s_[pos_] == ':') {
      ++pos_;
      if (!number(m)) return false;
      if (pos_ < s_.size() && s_[pos_] == ':') {
        ++pos_;
        if (!number(sec)) return false;
      }
    }
    // For example "-1" gives -3600 and "5:30" gives 19800.
    v = sign * (h * 3600 + m * 60 + sec);
    return true;
  }

  bool rule(tz_rule& r) {
    std::int64_t a = 0, b = 0, c = 0;
    if (pos_ < s_.size() && s_[pos_] == 'M') {
      ++pos_;
      r.kind = 'M';
      if (!number(a) || pos_ >= s_.size() || s_[pos_++] != '.' || !number(b) || pos_ >= s_.size() ||
          s_[pos_++] != '.' || !number(c)) {
        return false;
      }
      r.month = static_cast<int>(a);
      r.week = static_cast<int>(b);
      r.day = static_cast<int>(c);
    } else if (pos_ < s_.size() && s_[pos_] == 'J') {
      ++pos_;
      r.kind = 'J';
      if (!number(a)) return false;
      r.day = static_cast<int>(a);
    } else {
      r.kind = 'n';
      if (!number(a)) return false;
      r.day = static_cast<int>(a);
    }
    if (pos_ < s_.size() && s_[pos_] == '/') {
      ++pos_;
      if (!offset(r.time)) return false;
    }
    return true;
  }

  const std::string& s_;
  std::size_t pos_ = 0;
};

bool leap(std::int64_t y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Local seconds since 1970 (on the clock in force before the change) of a rule in a year.
std::int64_t rule_local(const tz_rule& r, std::int64_t year) {
  std::int64_t days = 0;
  if (r.kind == 'M') {
    const std::int64_t first = days_from_civil(year, static_cast<unsigned>(r.month), 1);
    // 0 is Sunday. Day 0 gives (0 + 11) % 7 = 4, a Thursday; the +11 keeps negative day counts
    // non-negative, so day -1 gives 3.
    const int weekday_first = static_cast<int>(((first % 7) + 11) % 7);  // 1970-01-01 Thursday
    // First matching weekday of the month plus (week - 1) weeks. Week 5 means the last one: for
    // M3.5.0 in 2024, March 1 is weekday 5, so d = 2 + 1 + 28 = 31, which fits, giving March 31.
    int d = (r.day - weekday_first + 7) % 7 + 1 + (r.week - 1) * 7;
    static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month_days = kMonthDays[r.month - 1] + (r.month == 2 && leap(year) ? 1 : 0);
    while (d > month_days) d -= 7;
    days = first + d - 1;
  } else if (r.kind == 'J') {
    int n = r.day;  // 1..365, February 29 never counted
    // J counts skip February 29, so J60 in a leap year is March 1 (day 61).
    if (leap(year) && n >= 60) ++n;
    days = days_from_civil(year, 1, 1) + n - 1;
  } else {
    // 'n' counts from 0, so n0 is January 1.
    days = days_from_civil(year, 1, 1) + r.day;
  }
  return days * 86400 + r.time;
}

// Generates both changes for each year from the year of the last known change (or 1970) to
// last_year. The start time is taken on standard time and the end time on summer time. Sorting
// handles southern zones whose summer time ends earlier in the year than it starts. Only changes
// after the last existing one are appended.
void extend_with_rule(zone_history& h, const tz_string& tz, int last_year) {
  const std::int64_t after = h.changes.empty() ? kEarliest : h.changes.back().at;
  std::int64_t y0 = 1970;
  if (!h.changes.empty()) {
    unsigned m = 0, d = 0;
    civil_from_days(h.changes.back().at / 86400, y0, m, d);
  }
  zone_type std_type{tz.std_off, false, tz.std_abbr};
  zone_type dst_type{tz.dst_off, true, tz.dst_abbr};
  for (std::int64_t y = y0; y <= last_year; ++y) {
    std::vector<zone_change> year_changes = {
        {rule_local(tz.start, y) - tz.std_off, dst_type},
        {rule_local(tz.end, y) - tz.dst_off, std_type},
    };
    std::sort(year_changes.begin(), year_changes.end(),
              [](const zone_change& a, const zone_change& b) { return a.at < b.at; });
    for (const zone_change& c : year_changes) {
      if (c.at <= after) continue;
      h.changes.push_back(c);
    }
  }
}

std::string two(unsigned v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02u", v % 100u);
  return b;
}

}  // namespace

// Days since 1970-01-01 in the proleptic Gregorian calendar, with years counted from March. (1970,
// 1, 1) gives 0 and (2000, 3, 1) gives 11017.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Inverse of days_from_civil: day 11017 gives 2000-03-01.
void civil_from_days(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

std::optional<zone_history> read_tzif(const std::filesystem::path& file, int last_year) {
  std::ifstream f(file, std::ios::binary);
  if (!f) return std::nullopt;
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(f)),
                                     std::istreambuf_iterator<char>());
  if (b.size() < 44 || b[0] != 'T' || b[1] != 'Z' || b[2] != 'i' || b[3] != 'f') {
    return std::nullopt;
  }
  struct counts {
    std::uint32_t isut, isstd, leap, time, type, chars;
  };
  // Each header holds six big-endian 32-bit counts starting at byte 20: UT indicators, standard
  // indicators, leap seconds, transitions, types and abbreviation bytes.
  auto read_counts = [&](std::size_t at) {
    const unsigned char* p = b.data() + at + 20;
    return counts{be32(p), be32(p + 4), be32(p + 8), be32(p + 12), be32(p + 16), be32(p + 20)};
  };
  const counts c1 = read_counts(0);
  const bool v2 = b[4] >= '2';
  std::size_t pos = 44;
  counts c = c1;
  int tsize = 4;
  if (v2) {
    // Skips the 32-bit data block to reach the second header. Each transition takes 5 bytes (time
    // and index), each type 6 bytes, and each leap record 8 bytes.
    pos += std::size_t{c1.time} * 5 + std::size_t{c1.type} * 6 + c1.chars +
           std::size_t{c1.leap} * 8 + c1.isstd + c1.isut;
    if (pos + 44 > b.size()) return std::nullopt;
    c = read_counts(pos);
    pos += 44;
    tsize = 8;
  }
  const std::size_t need = std::size_t{c.time} * (static_cast<std::size_t>(tsize) + 1) +
                           std::size_t{c.type} * 6 + c.chars;
  if (c.type == 0 || pos + need > b.size()) return std::nullopt;
  const unsigned char* times = b.data() + pos;
  const unsigned char* idx = times + std::size_t{c.time} * static_cast<std::size_t>(tsize);
  const unsigned char* types = idx + c.time;
  const unsigned char* chars = types + std::size_t{c.type} * 6;
  std::vector<zone_type> tt(c.type);
  for (std::uint32_t i = 0; i < c.type; ++i) {
    const unsigned char* p = types + std::size_t{i} * 6;
    tt[i].utoff = static_cast<std::int32_t>(be32(p));
    tt[i].isdst = p[4] != 0;
    const std::size_t a = p[5];
    if (a < c.chars) {
      tt[i].abbr = std::string(reinterpret_cast<const char*>(chars + a));
      if (tt[i].abbr.size() > c.chars - a) tt[i].abbr.resize(c.chars - a);
    }
  }
  zone_history h;
  // Type 0 counts as the type in force before the first transition.
  h.initial = tt[0];
  std::int32_t current = h.initial.utoff;
  // Start of last_year + 1 in UTC minus 14 hours, so no change whose local time, at up to +14 h,
  // falls in the next year is kept. For 2037 this is 2037-12-31 10:00 UTC.
  const std::int64_t limit = days_from_civil(last_year + 1, 1, 1) * 86400 - 14 * 3600;
  std::int64_t last_transition = kEarliest;
  for (std::uint32_t i = 0; i < c.time; ++i) {
    const std::int64_t at = tsize == 8
                                ? be64(times + std::size_t{i} * 8)
                                : static_cast<std::int32_t>(be32(times + std::size_t{i} * 4));
    if (idx[i] >= c.type) return std::nullopt;
    const zone_type& t = tt[idx[i]];
    last_transition = at;
    // Transitions before kEarliest do not become changes; they only set the starting type.
    if (at < kEarliest) {
      h.initial = t;
      current = t.utoff;
      continue;
    }
    // Transitions are in time order, so reading stops at the first one past the limit.
    // last_transition then holds that time, and the footer extension is skipped.
    if (at >= limit) break;
    // The first change of name ends the zone's local mean time even where the offset stays (a
    // city's mean time becoming the official time); later ones count when the offset changes.
    if (t.utoff == current && (!h.changes.empty() || t.abbr == h.initial.abbr)) continue;
    h.changes.push_back({at, t});
    current = t.utoff;
  }
  // The footer rule covers the years after the last transition of a slim file.
  if (v2) {
    // The footer follows the 64-bit data, where leap records take 12 bytes, and has the form
    // "\n<TZ string>\n".
    const std::size_t foot = pos + need + std::size_t{c.leap} * 12 + c.isstd + c.isut;
    if (foot < b.size() && b[foot] == '\n') {
      const auto end = std::find(b.begin() + static_cast<std::ptrdiff_t>(foot) + 1, b.end(), '\n');
      const std::string tzs(b.begin() + static_cast<std::ptrdiff_t>(foot) + 1, end);
      const auto parsed = tz_parser(tzs).parse();
      // Only a rule with summer time adds changes, and only when the file's transitions ended
      // before the limit.
      if (parsed && parsed->has_dst && last_transition < limit) {
        std::vector<zone_change> all = h.changes;
        zone_history extended{h.initial, {}};
        extended.changes = all;
        extend_with_rule(extended, *parsed, last_year);
        h.changes.clear();
        current = h.initial.utoff;
        // The merged list is filtered again by the same rules as the first pass, with the offset
        // restarted from the initial type.
        for (const zone_change& ch : extended.changes) {
          if (ch.at >= limit) break;
          if (ch.type.utoff == current && (!h.changes.empty() || ch.type.abbr == h.initial.abbr)) {
            continue;
          }
          h.changes.push_back(ch);
          current = ch.type.utoff;
        }
      }
    }
  }
  return h;
}

std::string zeit_diff_text(std::int32_t utoff) {
  // Written as the negated offset, hours.minutes, with seconds appended when present. utoff 3600
  // gives "-1.00", utoff -18000 gives "5.00", and utoff 3208 gives "-0.5328".
  const std::int32_t zd = -utoff;
  const std::int32_t a = std::abs(zd);
  char b[32];
  if (a % 60 != 0) {
    std::snprintf(b, sizeof b, "%s%d.%02d%02d", zd < 0 ? "-" : "", a / 3600, a % 3600 / 60, a % 60);
  } else {
    std::snprintf(b, sizeof b, "%s%d.%02d", zd < 0 ? "-" : "", a / 3600, a % 3600 / 60);
  }
  return b;
}

// Table text: "/name", a start line on 01011800 holding the initial offset (or "LMT"), one line
// per change as local DDMMYYYY, HH.MM and offset, then a closing line on January 1 of end_year and
// "#".
std::string zone_table(const std::string& name, const zone_history& history, int end_year,
                       int* reordered) {
  std::string out = "/" + name + "\n";
  out += "<\t01011800\t";
  out += history.initial.abbr == "LMT" ? std::string("LMT") : zeit_diff_text(history.initial.utoff);
  out += "\n";
  std::int32_t before = history.initial.utoff;
  std::int64_t previous_minute = std::numeric_limits<std::int64_t>::min();
  for (const zone_change& ch : history.changes) {
    // The change's local time is read on the clock in force before it.
    const std::int64_t local = ch.at + before;
    // Rounds up to a whole minute in both branches: 90 s gives 2, and -90 s gives -1.
    std::int64_t minute = local >= 0 ? (local + 59) / 60 : -((-local) / 60);
    // Minutes never go backwards. A change whose local time falls before the previous one, as
    // after a drop in offset, is moved up to the previous minute and counted.
    if (minute < previous_minute) {
      minute = previous_minute;
      if (reordered != nullptr) ++*reordered;
    }
    previous_minute = minute;
    // Floor division, so minute -1 falls on day -1 at in_day 1439, which is 1969-12-31 23:59.
    const std::int64_t day = minute >= 0 ? minute / 1440 : -((-minute + 1439) / 1440);
    const auto in_day = static_cast<unsigned>(minute - day * 1440);
    std::int64_t y = 0;
    unsigned m = 0, d = 0;
    civil_from_days(day, y, m, d);
    char date[32];
    std::snprintf(date, sizeof date, "%s%s%04lld", two(d).c_str(), two(m).c_str(),
                  static_cast<long long>(y));
    out += date;
    out += "\t" + two(in_day / 60) + "." + two(in_day % 60) + "\t" + zeit_diff_text(ch.type.utoff) +
           "\n";
    before = ch.type.utoff;
  }
  char closing[32];
  std::snprintf(closing, sizeof closing, "0101%04d", end_year);
  // The closing line carries the offset of the last change, or the initial one when there was
  // none.
  out += std::string(closing) + "\t00.00\t" + zeit_diff_text(before) + "\n#\n";
  return out;
}

}  // namespace atlasgen
