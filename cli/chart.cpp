// tarvic-cli chart: a radix from typed input data, or a chart derived from it, as a German
// text table or as JSON.
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "astro/ephemeris.h"
#include "astro/houses.h"
#include "astro/textforms.h"
#include "astro/typed_input.h"
#include "chart/calc.h"
#include "chart/horoskop.h"
#include "chart/typed_chart.h"
#include "cli/analysis.h"
#include "cli/chart_build.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/installation.h"
#include "cli/json.h"
#include "cli/parse.h"
#include "cli/text.h"
#include "places/zone_lookup.h"

namespace cli {
namespace {

using chart::horoskop;

// Takes the system clock's current instant floored to whole days, so the calendar date in UTC
// rather than local time, and returns it as day, month and year, in that order; both date readers
// below receive it.
astro::Today today() {
  const auto now = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day ymd{now};
  return {static_cast<int>(static_cast<unsigned>(ymd.day())),
          static_cast<int>(static_cast<unsigned>(ymd.month())), static_cast<int>(ymd.year())};
}

// Hands the typed text and today's date to the chart library's calendar reader; nullopt when the
// text does not read as a date.
std::optional<astro::DateField> read_date(const std::string& text) {
  return chart::read_calendar_date(text, today());
}

// A derived chart as its dialog leaves it: a copy of the radix naming it as its source.
horoskop derived(const horoskop& radix, int type) {
  // Copying the whole radix first carries its input data, place, zone, clock time and house system
  // into the derived chart; the lines below change only what identifies the kind and its source.
  horoskop h = radix;
  h.calc_typ = static_cast<std::int8_t>(type);
  // Read from `radix`, not from `h`, whose calc_typ has just been overwritten.
  h.src_calctyp = radix.calc_typ;
  // input_data gives every radix VR_ID 1, so each derived chart names id 1 as its source.
  h.src_ID = radix.VR_ID;
  return h;
}

// Makes the chart of one kind from the radix and the kind's target arguments. Returns the
// calculation's result; a target that does not read sets `error` and returns 0.
using Maker = int (*)(const horoskop& radix, horoskop& out, const std::vector<std::string>& targets,
                      chart::CalcContext& ctx, std::string& error);

// Reads targets[0] unchecked; check_chart_options guarantees at least as many targets as the
// kind's row asks for, here one.
int make_solar(const horoskop& radix, horoskop& out, const std::vector<std::string>& targets,
               chart::CalcContext& ctx, std::string& error) {
  // The last year accepted is kMaxYear - 1, not kMaxYear.
  const auto year = parse_whole(targets[0], astro::kMinYear, astro::kMaxYear - 1);
  if (!year) {
    error = "ungültiges Solar-Jahr '" + targets[0] + "' (" + std::to_string(astro::kMinYear) +
            " bis " + std::to_string(astro::kMaxYear - 1) + ")";
    return 0;
  }
  // `out` is written only after the year has read, so a bad target leaves it as the caller passed
  // it.
  out = derived(radix, chart::typ::Solar);
  out.jahr = static_cast<std::int16_t>(*year);
  out.h_anzahl = 1;
  return chart::create_chart(out, chart::typ::Solar, ctx, nullptr);
}

// Only the date is replaced; the clock time, zone and place stay those of the radix through the
// copy.
int make_lunar(const horoskop& radix, horoskop& out, const std::vector<std::string>& targets,
               chart::CalcContext& ctx, std::string& error) {
  const auto date = read_date(targets[0]);
  if (!date) {
    error = "ungültiges Datum '" + targets[0] + "'";
    return 0;
  }
  out = derived(radix, chart::typ::Lunar);
  out.daten.Datum = date->text;
  out.daten.Gregorianisch = date->gregorian ? 1 : 0;
  out.h_anzahl = 1;
  return chart::create_chart(out, chart::typ::Lunar, ctx, nullptr);
}

// Compares case-insensitively for ASCII letters only: "mc" equals "MC", but bytes outside A–Z,
// such as those of UTF-8 umlauts, must match exactly. Texts of different lengths never match.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Index 0 is never tried, so body 0 cannot be chosen. A name, an abbreviation or the plain decimal
// index matches ("7" does, "07" does not), and when several indexes match, the last one wins.
int make_personar(const horoskop& radix, horoskop& out, const std::vector<std::string>& targets,
                  chart::CalcContext& ctx, std::string& error) {
  int body = -1;
  for (int k = 1; k < astro::kBodyCount; ++k) {
    if (same_name(targets[0], astro::body_names[static_cast<std::size_t>(k)]) ||
        same_name(targets[0], astro::body_abbrev[static_cast<std::size_t>(k)]) ||
        targets[0] == std::to_string(k))
      body = k;
  }
  if (body < 0) {
    error = "unbekannter Körper '" + targets[0] + "' (Name, Kürzel oder Nummer 1..24)";
    return 0;
  }
  out = derived(radix, chart::typ::Personar);
  // One bit per body: body 3 gives mask 8.
  out.personar_mask = std::uint32_t{1} << body;
  return chart::create_chart(out, chart::typ::Personar, ctx, nullptr);
}

// A chart from its own data at the radix's place, for a date and a clock time: in the zone in
// force there at that date when the atlas knows the place, else in the radix's zone.
int make_transit(const horoskop& radix, horoskop& out, const std::vector<std::string>& targets,
                 chart::CalcContext& ctx, std::string& error) {
  // Both targets are required, since the transit row asks for exactly two.
  const auto date = read_date(targets[0]);
  // The field's form is checked before it is read, so a text that is not a time field yields
  // nullopt without reaching read_time_field.
  const auto time = is_time_field(targets[1])
                        ? astro::read_time_field(targets[1], astro::kClockTimeLimit)
                        : std::nullopt;
  if (!date || !time) {
    error = "ungültiges Datum oder ungültige Zeit '" + targets[0] + " " + targets[1] + "'";
    return 0;
  }
  out = derived(radix, chart::typ::Transit);
  out.daten.Datum = date->text;
  out.daten.Gregorianisch = date->gregorian ? 1 : 0;
  out.daten.Zeit = time->value;
  // zone_in_force is set only by use_atlas_zones, when --ort and --land were given; otherwise, or
  // when the lookup finds no zone, Zeit_Diff stays the radix's from the copy.
  if (ctx.zone_in_force) {
    // Only the first ten characters of the date text go to the lookup, the TT.MM.JJJJ part without
    // any suffix.
    if (const auto zone = ctx.zone_in_force(out.daten.geo, date->text.substr(0, 10), time->value))
      out.daten.Zeit_Diff = *zone;
  }
  return chart::create_chart(out, chart::typ::Transit, ctx, nullptr);
}

// The progressed and directed charts: the date of interest as the chart's own date.
template <int Type>
int make_at_date(const horoskop& radix, horoskop& out, const std::vector<std::string>& targets,
                 chart::CalcContext& ctx, std::string& error) {
  // One maker for every kind that needs only a date of interest; the chart type comes from the
  // template argument of its row.
  const auto date = read_date(targets[0]);
  if (!date) {
    error = "ungültiges Datum '" + targets[0] + "'";
    return 0;
  }
  // An optional clock time of the date of interest (in the radix's zone), as a search finds
  // it; without it the radix's clock time.
  std::optional<astro::PackedField> time;
  // At most two targets reach this point, because these rows allow one optional argument.
  if (targets.size() > 1) {
    time = is_time_field(targets[1]) ? astro::read_time_field(targets[1], astro::kClockTimeLimit)
                                     : std::nullopt;
    if (!time) {
      error = "ungültige Zeit '" + targets[1] + "'";
      return 0;
    }
  }
  out = derived(radix, Type);
  out.daten.Datum = date->text;
  out.daten.Gregorianisch = date->gregorian ? 1 : 0;
  // Without a typed time, the radix's clock time stays from the copy.
  if (time) out.daten.Zeit = time->value;
  return chart::create_chart(out, Type, ctx, nullptr);
}

}  // namespace

// A row of the kind table. `targets` arguments are required, and up to `optional` more may follow;
// rows that omit it allow none. A null `make` marks the radix, which needs no derived chart.
struct ChartKind {
  std::string_view name;   // value of --type
  int targets;             // arguments after the name
  std::string_view usage;  // their names in the usage line
  Maker make;
  int optional = 0;  // further arguments that may follow
};

namespace {

// One row per chart kind; a directed kind is {"name", 1, "DATUM [ZEIT]", make_at_date<typ::...>,
// 1}.
// The radix itself has no maker.
constexpr ChartKind kKinds[] = {
    {"radix", 0, "", nullptr},
    {"solar", 1, "JAHR", make_solar},
    {"lunar", 1, "DATUM", make_lunar},
    {"personar", 1, "KÖRPER", make_personar},
    {"transit", 2, "DATUM ZEIT", make_transit},
    {"sonnenbogen", 1, "DATUM [ZEIT]", make_at_date<chart::typ::Sonnenbogen>, 1},
    {"sekundaer", 1, "DATUM [ZEIT]", make_at_date<chart::typ::Sekundaer>, 1},
    {"tertiaer", 1, "DATUM [ZEIT]", make_at_date<chart::typ::Tertiaer>, 1},
    {"pa-direkt", 1, "DATUM [ZEIT]", make_at_date<chart::typ::PADirekt>, 1},
    {"pa-konvers", 1, "DATUM [ZEIT]", make_at_date<chart::typ::PAKonvers>, 1},
    {"multiple", 1, "DATUM [ZEIT]", make_at_date<chart::typ::MultipleI>, 1},
    {"alterspunkt", 1, "DATUM [ZEIT]", make_at_date<chart::typ::Alterspunkt1>, 1},
    {"rhythmus", 1, "DATUM [ZEIT]", make_at_date<chart::typ::Rhythmus>, 1},
};

// Exact, case-sensitive match on the --type name; the first row that matches, or nullptr.
const ChartKind* find_kind(std::string_view name) {
  for (const ChartKind& k : kKinds)
    if (k.name == name) return &k;
  return nullptr;
}

// Joins the rows as "radix | solar JAHR | lunar DATUM | …". The radix row adds no usage text but
// leaves `s` non-empty, so every later row gets its separator.
std::string kinds_usage() {
  std::string s;
  for (const ChartKind& k : kKinds) {
    s += s.empty() ? "" : " | ";
    s += k.name;
    if (!k.usage.empty()) {
      s += ' ';
      s += k.usage;
    }
  }
  return s;
}

void chart_usage() {
  std::fprintf(stderr,
               "Aufruf: tarvic-cli chart --date TT.MM.JJJJ[j] --time HH:MM[:SS] --zone ±H:MM\n"
               "          --lon LÄNGE --lat BREITE [--name NAME] [--ort ORT] [--land LAND]\n"
               "          [--houses koch|placidus|equal] [--ephem VERZ] [--json]\n"
               "          [--type %s]\n"
               "          [--aspects] [--halfsums] [--trees] [--elements]\n"
               "          [--with --date ... (zweites Horoskop, dieselben Angaben)]\n",
               kinds_usage().c_str());
}

}  // namespace

// Used both for the chart command and for the separate parser of the second chart after --with, so
// both charts accept the same options.
void add_chart_options(CLI::App& sub, ChartOptions& o) {
  sub.add_option("--date", o.date, "Datum, j für julianisch")->type_name("TT.MM.JJJJ[j]");
  sub.add_option("--time", o.time, "Uhrzeit (Vorgabe 00:00)")->type_name("HH:MM[:SS]");
  sub.add_option("--zone", o.zone, "Zeit-Diff (Vorgabe 0:00)")->type_name("±H:MM");
  sub.add_option("--lon", o.lon, "geographische Länge, z. B. 13e24")->type_name("LÄNGE");
  sub.add_option("--lat", o.lat, "geographische Breite, z. B. 52n31")->type_name("BREITE");
  sub.add_option("--name", o.name, "Name")->type_name("NAME");
  sub.add_option("--ort", o.ort, "Ort")->type_name("ORT");
  sub.add_option("--land", o.land, "Land")->type_name("LAND");
  sub.add_option("--houses", o.houses_text, "Häusersystem")->type_name("koch|placidus|equal");
  sub.add_option("--ephem", o.ephem, "Ordner der Ephemeriden-Dateien")->type_name("VERZ");
  // Between one and three values: the kind plus at most two targets, the most any row takes. The
  // exact count for each kind is checked in check_chart_options.
  sub.add_option("--type", o.type, "Horoskoptyp: " + kinds_usage())
      ->type_name("TYP [ZIEL...]")
      ->expected(1, 3);
  sub.add_flag("--json", o.json, "als JSON");
  sub.add_flag("--aspects", o.show.aspects, "mit Aspekten");
  sub.add_flag("--halfsums", o.show.halfsums, "mit Halbsummen");
  sub.add_flag("--trees", o.show.trees, "mit Halbsummen-Bäumen");
  sub.add_flag("--elements", o.show.elements, "mit Elementen und Spannungs-Herrscher");
}

// Checks run in a fixed order (house system, kind and targets, unknown arguments, required
// fields), and only the first failure is reported.
std::optional<std::string> check_chart_options(const std::vector<std::string>& unknown,
                                               ChartOptions& o) {
  // An empty text leaves `houses` at its default.
  if (!o.houses_text.empty()) {
    if (o.houses_text == "koch") {
      o.houses = astro::kKoch;
    } else if (o.houses_text == "placidus") {
      o.houses = astro::kPlacidus;
    } else if (o.houses_text == "equal") {
      o.houses = astro::kEqual;
    } else {
      return "unbekanntes Häusersystem '" + o.houses_text + "'";
    }
  }
  // Without --type the radix row applies, which takes no targets.
  o.kind = &kKinds[0];
  if (!o.type.empty()) {
    o.kind = find_kind(o.type[0]);
    if (!o.kind) return "unbekannter Horoskoptyp '" + o.type[0] + "'";
    // The targets are everything typed after the kind's name.
    o.targets.assign(o.type.begin() + 1, o.type.end());
    const auto wanted = static_cast<std::size_t>(o.kind->targets);
    // "--type transit 01.01.2000" gives one target where two are wanted, so the text ends in
    // "fehlt DATUM ZEIT".
    if (o.targets.size() < wanted)
      return "zu --type " + o.type[0] + " fehlt " + std::string(o.kind->usage);
    const auto most = wanted + static_cast<std::size_t>(o.kind->optional);
    // "--type solar 2000 x" allows 1 + 0 targets, so targets[1], "x", is named as unknown.
    if (o.targets.size() > most)
      return "unbekanntes Argument '" + valid_utf8(o.targets[most]) + "'";
  }
  if (!unknown.empty()) return "unbekanntes Argument '" + valid_utf8(unknown.front()) + "'";
  // Only date, longitude and latitude are required; time and zone have defaults in ChartOptions.
  if (o.date.empty() || o.lon.empty() || o.lat.empty()) return "--date, --lon und --lat fehlen";
  return std::nullopt;
}

std::optional<std::string> read_second_chart(const std::vector<std::string>& args,
                                             ChartOptions& o) {
  // allow_extras keeps unrecognised arguments in remaining(), where check_chart_options reports
  // them instead of the parser throwing.
  CLI::App app("das zweite Horoskop", "--with");
  app.allow_extras();
  add_chart_options(app, o);
  // CLI11's parse of a vector takes the arguments in reverse order, so the forward list after
  // --with is reversed first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    const std::string what = e.what();
    // For a missing value, the text up to the error's first colon is used as the option's name in
    // the German message; any other parse error is passed on as it is.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e))
      return "zu " + what.substr(0, what.find(':')) + " fehlt der Wert";
    return valid_utf8(what);
  }
  return check_chart_options(app.remaining(), o);
}

namespace {

std::string ephemeris_folder(const ChartOptions& o) {
  return o.ephem.empty() ? installed_folders().ephemeris.string() : o.ephem;
}

// Charts of a later moment at a place named with --ort and --land read their clock in the zone
// in force there, from the installed atlas; the place must match the atlas coordinates.
void use_atlas_zones(const ChartOptions& o, chart::CalcContext& ctx) {
  // Both --ort and --land are needed; otherwise ctx.zone_in_force is left as it was.
  if (o.ort.empty() || o.land.empty()) return;
  places::atlas_einstellungen atlas;
  atlas.wurzel = installed_folders().atlas.string();
  // Shared ownership lets the atlas object live as long as any copy of the function stored in ctx.
  auto zones = std::make_shared<places::PlaceZones>(atlas);
  // The lookup uses the place of the chart being made (name, country, coordinates), not those of
  // the options, so a second chart built in the same context looks up its own place.
  ctx.zone_in_force = [zones](const chart::geo_daten& p, const std::string& datum, double zeit) {
    return zones->zone_in_force(p.Ort, p.Land, p.Laenge, p.Breite, datum, zeit);
  };
}

// The radix's input data from the typed fields.
std::optional<std::string> input_data(const ChartOptions& o, horoskop& h) {
  // input_from_typed returns an error text when the typed fields do not read; that text is passed
  // on unchanged.
  if (auto error =
          chart::input_from_typed({o.date, o.time, o.zone, o.lon, o.lat}, today(), h.daten))
    return error;
  h.daten.Name = argument_text(o.name);
  h.daten.geo.Ort = argument_text(o.ort);
  h.daten.geo.Land = argument_text(o.land);
  h.hausflg = static_cast<std::uint8_t>(o.houses);
  h.VR_ID = 1;  // the radix's id, which the derived chart names as its source
  return std::nullopt;
}

// Formats one number into a 64-byte buffer; snprintf truncates anything longer.
std::string fmt(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

// `sign % 12` keeps the index inside the twelve sign names; the name is padded to 11 columns
// before the position text.
std::string sign_position(double lon, double speed) {
  const astro::SignPositionText p = astro::sign_position_dms_text(lon, speed);
  return padded(astro::sign_names[static_cast<std::size_t>(p.sign % 12)], 11) + p.text;
}

// Builds the whole table in one string and writes it with a single fputs.
void print_table(const horoskop& h, bool fallback) {
  std::string out = h.Bezeichnung + "\n";
  if (!h.daten.Name.empty()) out += "Name: " + h.daten.Name + "\n";
  std::string datum = h.daten.Datum;
  while (!datum.empty() && datum.back() == ' ') datum.pop_back();
  out += astro::date_time_line(datum, h.daten.Zeit) + "\n";
  out +=
      astro::greenwich_time_line(h.gr_time) + "  " + astro::sidereal_time_line(h.sid_time) + "\n";
  std::string place = astro::place_coordinates_text(h.daten.geo.Ort, h.daten.geo.Land,
                                                    h.daten.geo.Laenge, h.daten.geo.Breite);
  // A leading ", " left by the place text is dropped.
  if (place.starts_with(", ")) place.erase(0, 2);
  out += "Ort: " + place + "\n";
  // A house flag above 2 is printed with the name at index 0.
  out += "Häuser: " + std::string(astro::house_system_names[h.hausflg <= 2 ? h.hausflg : 0]);
  if (fallback) out += " (im Polarkreis: gleiche Häuser ab dem Aszendenten)";
  out += "\n\n";
  out += padded("Körper", 10) + padded("Position", 28) + "  Geschw.     Breite\n";
  for (int k = 0; k < astro::kBodyCount; ++k) {
    // Bodies from kDetailCount on have no speed or latitude; their row shows only the name and
    // position, and a speed of 0 goes to the position text.
    const bool details = k < static_cast<int>(chart::kDetailCount);
    const double speed = details ? h.daymot[static_cast<std::size_t>(k)] : 0.0;
    out += padded(astro::body_names[static_cast<std::size_t>(k)], 10) +
           padded(sign_position(h.lon[static_cast<std::size_t>(k)], speed), 28);
    if (details) out += fmt("%9.4f", speed) + fmt("%11.4f", h.lat[static_cast<std::size_t>(k)]);
    out += "\n";
  }
  out += "\nHäuserspitzen\n";
  // Cusps are read from indexes 1 to 12; index 0 is not shown.
  for (std::size_t n = 1; n <= 12; ++n) {
    char label[16];
    std::snprintf(label, sizeof label, "Haus %2zu  ", n);
    out += label + sign_position(h.haus[n], 0.0) + "\n";
  }
  std::fputs(out.c_str(), stdout);
}

void print_json(const horoskop& h, astro::Ephemeris& eph, bool fallback, const std::string& missing,
                const Json& extra) {
  // Days counted from kJdDayCountOrigin. delta_t below is the gap between t_eph and this count, in
  // seconds: a gap of 0.0008 days gives 69.12.
  const double d = h.julian_day - astro::kJdDayCountOrigin;
  const astro::ElementSet& el = eph.elements(h.t_eph);
  Json out = {{"title", json_string(h.Bezeichnung)},
              {"calc_typ", static_cast<int>(h.calc_typ)},
              {"name", json_string(h.daten.Name)},
              {"datum", json_string(h.daten.Datum)},
              {"zeit", json_string(astro::clock_time_text(h.daten.Zeit))},
              {"zeit_diff", json_number(h.daten.Zeit_Diff, 6)},
              {"julian_day", json_number(h.julian_day)},
              {"jd_ut", json_number(h.julian_day)},
              {"delta_t", json_number((h.t_eph - d) * 86400.0, 3)},
              {"t_eph", json_number(h.t_eph)},
              {"t_1900", json_number(h.t_1900, 12)},
              {"gr_time", json_number(h.gr_time)},
              {"geo_long", json_number(h.GeoLong)},
              {"geo_lat", json_number(h.GeoLat * astro::kRadToDeg)},
              {"obliquity", json_number(h.obliquity * astro::kRadToDeg)},
              {"nutation", json_number(el.dpsi)},
              {"sid_time", json_number(h.sid_time)},
              {"ramc", json_number(astro::norm360(h.ramc * astro::kRadToDeg))}};
  // As in the table, bodies from kDetailCount on get 0 for latitude, distance and speed.
  Json& bodies = out["bodies"] = Json::array();
  for (int i = 0; i < astro::kBodyCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const bool full = k < chart::kDetailCount;
    bodies.push_back({{"index", i},
                      {"name", json_string(astro::body_names[k])},
                      {"lon", json_number(h.lon[k])},
                      {"lat", json_number(full ? h.lat[k] : 0)},
                      {"dist", json_number(full ? h.radius[k] : 0)},
                      {"speed", json_number(full ? h.daymot[k] : 0)}});
  }
  Json& cusps = out["cusps"] = Json::array();
  for (std::size_t n = 1; n <= 12; ++n) cusps.push_back(json_number(h.haus[n]));
  out["asc"] = json_number(h.lon[astro::body::Asc]);
  out["mc"] = json_number(h.lon[astro::body::MC]);
  out["houses_fallback"] = fallback;
  // The key appears only when some ephemeris data was missing.
  if (!missing.empty()) out["missing"] = json_string(missing);
  // Analysis keys are copied in last, so a key of the same name replaces the chart's value.
  if (extra.is_object()) {
    for (const auto& [key, value] : extra.items()) out[key] = value;
  }
  std::fputs((json_text(out) + "\n").c_str(), stdout);
}

// The radix of o and, for a derived kind, the chart made from it. 0, or the exit code.
int build_chart(const ChartOptions& o, chart::CalcContext& ctx, const std::string& message,
                horoskop& radix, horoskop& derived_chart, const char* command = "chart") {
  // Exit code 2 means the input did not read; 1 means a calculation failed.
  if (const auto err = input_data(o, radix)) {
    std::fprintf(stderr, "%s: %s\n", command, valid_utf8(*err).c_str());
    return 2;
  }
  if (!chart::calculate(radix, chart::kFromInput, chart::typ::Radix, ctx)) {
    std::fprintf(stderr, "%s: das Radix ließ sich nicht berechnen\n", command);
    return 1;
  }
  // The radix is offered to the maker through ctx.source only while it runs; the pointer is
  // cleared right after, because `source` lives only on this stack frame.
  chart::GivenCharts source(radix);
  ctx.source = &source;
  std::string error;
  // For the radix row nothing is made, and derived_chart stays untouched. A maker's nonzero result
  // counts as success.
  const bool made = !o.kind->make || o.kind->make(radix, derived_chart, o.targets, ctx, error);
  ctx.source = nullptr;
  if (!made) {
    // An empty error means the targets read but the calculation failed. `message` is a reference
    // to the caller's string, so it holds the last text the calculation passed to ctx.message.
    if (!error.empty()) {
      std::fprintf(stderr, "%s: %s\n", command, valid_utf8(error).c_str());
      return 2;
    }
    std::fprintf(stderr, "%s: %s ließ sich nicht berechnen%s%s\n", command,
                 std::string(o.kind->name).c_str(), message.empty() ? "" : ": ", message.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

namespace {

// Reads the second chart's options after --with; false, with status 2, when they do not fit.
bool second_chart_options(const SecondChartArgs& args, ChartOptions& second, const char* command,
                          int& status, bool usage) {
  // Without --with there is nothing to read, and `second` keeps its defaults.
  if (!args.given) return true;
  // Any marker other than --with is refused here.
  if (args.marker != "--with") {
    std::fprintf(stderr, "%s: %s gibt es nur für search\n", command, args.marker.c_str());
    status = 2;
    return false;
  }
  if (const auto err = read_second_chart(args.args, second)) {
    std::fprintf(stderr, "%s --with: %s\n", command, valid_utf8(*err).c_str());
    // The usage text is printed only when the caller asks for it.
    if (usage) chart_usage();
    status = 2;
    return false;
  }
  return true;
}

int chart_command(ChartOptions& o, const ChartOptions& second, bool with) {
  astro::Ephemeris eph(ephemeris_folder(o));
  chart::CalcContext ctx(eph);
  std::string missing;
  // Without a user to ask, the answer is "no": go on and name what was missing.
  ctx.ask = [&](int body, const std::string&) {
    const std::string_view name = astro::body_names[static_cast<std::size_t>(body)];
    if (("," + missing + ",").find("," + std::string(name) + ",") == std::string::npos)
      missing += (missing.empty() ? "" : ",") + std::string(name);
    return false;
  };
  std::string message;
  // Only the latest message is kept.
  ctx.message = [&](const std::string& m) { message = m; };

  horoskop radix;
  horoskop derived_chart;
  // The atlas lookup depends on the first chart's --ort and --land alone, but the second chart,
  // built in the same context, uses it too.
  use_atlas_zones(o, ctx);
  if (const int rc = build_chart(o, ctx, message, radix, derived_chart)) return rc;
  horoskop radix2;
  horoskop derived2;
  if (with) {
    // The second chart shares ctx, so its missing bodies and selections are added to those of the
    // first.
    if (const int rc = build_chart(second, ctx, message, radix2, derived2)) return rc;
  }
  if (!missing.empty())
    std::fprintf(stderr, "chart: Ephemeriden-Daten fehlen für %s\n", missing.c_str());
  // The radix is shown as it is: a copy would leave out the details of Ceres, Pallas and Juno.
  const horoskop& result = o.kind->make ? derived_chart : radix;
  // Taken from the chart that is shown, derived or radix.
  const bool fallback = chart::houses_fell_back(result);
  // Without --with the chart is analysed with itself (the same object).
  const horoskop& other = !with ? result : second.kind->make ? derived2 : radix2;
  const analysis::AnalysisParams params = cli_analysis_params();
  if (o.json) {
    // Without display flags and without --with, a null Json is passed, which print_json skips
    // because it is not an object.
    const Json extra =
        o.show.any() || with ? analysis_json(o.show, result, other, ctx.selected, params) : Json();
    print_json(result, eph, fallback, missing, extra);
  } else {
    print_table(result, fallback);
    // In text form the analysis appears only with display flags; without them, a second chart
    // given with --with is calculated but not shown.
    if (o.show.any()) {
      std::fputs(analysis_text(o.show, result, other, ctx.selected, params).c_str(), stdout);
    }
  }
  return 0;
}

}  // namespace

// The shipped parameters, with only extended_elements switched on.
analysis::AnalysisParams cli_analysis_params() {
  analysis::AnalysisParams p;
  p.extended_elements = true;
  return p;
}

void add_chart(CLI::App& app, int& status, const SecondChartArgs& second_args) {
  // The options are held by a shared pointer, so the callback keeps them alive after this function
  // returns.
  auto o = std::make_shared<ChartOptions>();
  CLI::App* sub = add_command(app, "chart",
                              "ein Radix oder ein davon abgeleitetes Horoskop, mit Aspekten, "
                              "Halbsummen, Halbsummen-Bäumen, Elementen und Spannungs-Herrscher");
  add_chart_options(*sub, *o);
  sub->footer("--with CHART-OPTIONEN (am Ende): ein zweites Horoskop, dieselben Angaben");
  // `status` and `second_args` are captured by reference, so both must outlive parsing.
  sub->callback([sub, o, &status, &second_args] {
    if (const auto err = check_chart_options(sub->remaining(), *o)) {
      std::fprintf(stderr, "chart: %s\n", valid_utf8(*err).c_str());
      chart_usage();
      status = 2;
      return;
    }
    ChartOptions second;
    if (!second_chart_options(second_args, second, "chart", status, true)) return;
    // --json or display flags typed after --with apply to the whole output.
    o->json |= second.json;
    o->show.merge(second.show);
    status = chart_command(*o, second, second_args.given);
  });
}

// False before check_chart_options has set a kind, and false for the radix.
bool makes_derived_chart(const ChartOptions& o) {
  return o.kind != nullptr && o.kind->make != nullptr;
}

std::string chart_ephemeris_folder(const ChartOptions& o) {
  return ephemeris_folder(o);
}

// Routes the calculation's messages into a local string for build_chart's error text, then
// restores the caller's handler. The atlas zone function, when installed, stays in ctx after
// return.
int build_chart_and_kind(const ChartOptions& o, chart::CalcContext& ctx, horoskop& radix,
                         horoskop& made, const char* command) {
  std::string message;
  auto outer = ctx.message;
  ctx.message = [&](const std::string& m) { message = m; };
  use_atlas_zones(o, ctx);
  const int rc = build_chart(o, ctx, message, radix, made, command);
  ctx.message = outer;
  return rc;
}

int build_charts(const ChartOptions& o, const SecondChartArgs& second_args, BuiltCharts& out,
                 const char* command) {
  ChartOptions second;
  int status = 0;
  // Reports errors without printing the usage text, returning status 2 when the --with options do
  // not fit.
  if (!second_chart_options(second_args, second, command, status, false)) return status;
  astro::Ephemeris eph(ephemeris_folder(o));
  chart::CalcContext ctx(eph);
  // Same rule as in chart_command, with names collected directly into out.missing.
  ctx.ask = [&](int body, const std::string&) {
    const std::string_view name = astro::body_names[static_cast<std::size_t>(body)];
    if (("," + out.missing + ",").find("," + std::string(name) + ",") == std::string::npos)
      out.missing += (out.missing.empty() ? "" : ",") + std::string(name);
    return false;
  };
  std::string message;
  ctx.message = [&](const std::string& m) { message = m; };
  horoskop radix;
  horoskop made;
  use_atlas_zones(o, ctx);
  if (const int rc = build_chart(o, ctx, message, radix, made)) return rc;
  // Only the chart that is shown is kept: the derived one, or the radix for the radix kind.
  out.first = o.kind->make ? std::move(made) : std::move(radix);
  out.with = second_args.given;
  if (second_args.given) {
    horoskop radix2;
    horoskop made2;
    // Built in the same context, so out.missing and the selections cover both charts.
    if (const int rc = build_chart(second, ctx, message, radix2, made2)) return rc;
    out.second = second.kind->make ? std::move(made2) : std::move(radix2);
  }
  // Copied after both charts are built, so the selections come from the whole run.
  out.selected.assign(ctx.selected.begin(), ctx.selected.end());
  return 0;
}

}  // namespace cli
