#include "analysis/orbs.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "chart/horoskop.h"

namespace analysis {

double dm_to_deg(double x) {
  const double s = (x > 0.0) - (x < 0.0);
  const double y = x + s * 1e-12;  // 7.30 is stored as 7.2999...
  const double w = std::trunc(y);
  // Minutes rounded to a millionth, so that the nudge does not leak into the result:
  // 5.00 is exactly 5 degrees and a deviation of exactly the orb stays outside it.
  const double minutes = std::round((y - w) * 100.0 * 1e6) / 1e6;
  return w + minutes / 60.0;
}

int orb_row(int body) {
  if (body >= 0 && body <= 15) return body;
  if (body == 23) return 16;
  if (body == 24) return 17;
  return -1;
}

int orb_method(const chart::horoskop& a, const chart::horoskop& b) {
  if (&a == &b) return 0;
  const int ta = a.calc_typ;
  const int tb = b.calc_typ;
  auto either = [&](auto pred) { return pred(ta) || pred(tb); };
  auto in = [](int t, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), t) != set.end();
  };
  using namespace chart::typ;
  if (either([&](int t) { return in(t, {Personar, Solar, Lunar}); })) return 2;
  if (either([](int t) { return t == Sonnenbogen; })) return 4;
  if (either([&](int t) { return in(t, {Sekundaer, Tertiaer}); })) return 5;
  if (either([&](int t) { return in(t, {PADirekt, PAKonvers, MultipleI}); })) return 6;
  if (either([&](int t) { return in(t, {Alterspunkt1, Rhythmus}); })) return 7;
  if (either([&](int t) { return in(t, {Transit, TransitLangsam}); })) return 3;
  return 1;
}

double effective_orb(double oa, double ob, OrbRule rule) {
  if (oa == 0.0 || ob == 0.0) return 0.0;
  const double a = std::fabs(oa);
  const double b = std::fabs(ob);
  return dm_to_deg(rule == OrbRule::smaller ? std::min(a, b) : std::max(a, b));
}

}  // namespace analysis
