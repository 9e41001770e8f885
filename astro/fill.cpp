/*
 * Fills a chart's position arrays for a clamped range of body indices. The Sun and TrPluto come
 * from trpluto_place, the other bodies up to Juno from the ephemeris, and Earth, ErMond, GaCent
 * and Apex are then derived from the stored values or from T. A body whose ephemeris call fails
 * gets zeros, and the question callback decides whether to stop.
 */
#include "astro/fill.h"

#include <algorithm>

#include "astro/angles.h"
#include "astro/bodies.h"
#include "astro/trpluto.h"

namespace astro {
namespace {

void store(FillTarget& f, int i, const BodyPosition& p) {
  f.lon[i] = p.lon;
  f.lat[i] = p.lat;
  f.radius[i] = p.dist;
  f.daymot[i] = p.speed;
}

}  // namespace

std::string missing_data_message(int body, std::string_view date_text) {
  std::string m = "Die Ephemeriden-Daten für ";
  m += body_names[body];
  m += " am '";
  m += date_text;
  m += "' fehlen oder sind beschädigt!\n";
  m += "\nFalls das Datum nicht außerhalb des berechenbaren Zeitraums liegt\n";
  m += "(berechenbar sind etwa 5000 v. Chr. bis 3000 n. Chr., Chiron 675 bis 3000 n. Chr.),\n";
  m += "\nsollten Sie das Programm verlassen und die Daten erneut installieren.\n\n";
  m += "Berechnung abbrechen?";
  return m;
}

int fill_positions(Ephemeris& eph, FillTarget& f, int first, int last,
                   const MissingDataQuestion& ask) {
  first = std::max(first, 0);
  last = std::min(last, body::GaCent);
  // The loop below replaces this Sun whenever the range includes it.
  if (last >= body::TrPluto && first <= body::Juno) {
    const TrPlutoPlace k = trpluto_place(f.T);
    store(f, body::Sonne, k.sun);
    store(f, body::TrPluto, k.trpluto);
  }
  for (int i = first; i <= std::min(last, body::Juno); ++i) {
    if (i == body::TrPluto) continue;
    BodyPosition p;
    if (eph.position(body_code[i], f.t, p) != 0) {
      // Zeros go in before asking, so a stopped or skipped body never keeps a stale place.
      store(f, i, BodyPosition{});
      if (ask && ask(i, missing_data_message(i, f.date_text))) return 0;
      continue;
    }
    store(f, i, p);
  }
  // Earth is set on every call, whatever the range.
  f.lon[body::Erde] = norm360(f.lon[body::Sonne] + 180.0);
  if (first <= body::ErMond && last >= body::ErMond)
    f.lon[body::ErMond] = midpoint(f.lon[body::Mond], f.lon[body::Erde]);
  if (first <= body::GaCent && last >= body::GaCent)
    f.lon[body::GaCent] = norm360(265.465409 + 1.39430705 * f.T);
  if (first <= body::Apex && last >= body::Apex)
    f.lon[body::Apex] = norm360(271.041667 + 1.41666667 * f.T);
  return 1;
}

}  // namespace astro
