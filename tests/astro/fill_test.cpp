#include "astro/fill.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "astro/angles.h"
#include "astro/bodies.h"

namespace astro {
namespace {

struct Chart {
  std::array<double, 25> lon{};
  std::array<double, 19> lat{}, radius{}, daymot{};
  FillTarget target(double t) {
    return FillTarget{(t + 18262.0) / kDaysPerCentury, t, lon, lat, radius, daymot, "01.01.2000 "};
  }
};

// Without data files every file body is missing: the question comes once per body, and
// the answer "no" leaves it at zero while the rest of the chart is filled.
TEST(FillPositions, MissingFilesAskOncePerBodyAndGoOn) {
  Ephemeris eph("/nonexistent-ephemeris-directory");
  Chart c;
  c.lon.fill(99.0);
  FillTarget f = c.target(18263.0);
  std::vector<int> asked;
  EXPECT_EQ(fill_positions(eph, f, 0, 22,
                           [&](int b, const std::string& msg) {
                             asked.push_back(b);
                             EXPECT_NE(msg.find(body_names[b]), std::string::npos);
                             EXPECT_NE(msg.find("'01.01.2000 '"), std::string::npos);
                             EXPECT_NE(msg.find("Berechnung abbrechen?"), std::string::npos);
                             return false;
                           }),
            1);
  const std::vector<int> file_bodies{5, 6, 7, 8, 9, 12, 15, 16, 17, 18};
  EXPECT_EQ(asked, file_bodies);
  for (int b : file_bodies) {
    EXPECT_EQ(c.lon[b], 0.0);
    EXPECT_EQ(c.daymot[b], 0.0);
  }
  EXPECT_NE(c.lon[body::TrPluto], 99.0);
  EXPECT_DOUBLE_EQ(c.lon[body::Erde], norm360(c.lon[body::Sonne] + 180.0));
  // Er-Mond lies on the shorter arc between Erde and Mond.
  EXPECT_NEAR(arc_distance(c.lon[body::ErMond], c.lon[body::Erde]) +
                  arc_distance(c.lon[body::ErMond], c.lon[body::Mond]),
              arc_distance(c.lon[body::Erde], c.lon[body::Mond]), 1e-9);
  EXPECT_EQ(c.lon[body::Asc], 99.0);  // houses are not this function's business
}

TEST(FillPositions, AnswerYesStopsAtTheFirstMissingBody) {
  Ephemeris eph("/nonexistent-ephemeris-directory");
  Chart c;
  c.lon.fill(99.0);
  FillTarget f = c.target(0.0);
  int questions = 0;
  EXPECT_EQ(fill_positions(eph, f, 0, 22,
                           [&](int, const std::string&) {
                             ++questions;
                             return true;
                           }),
            0);
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(c.lon[body::Saturn], 99.0);  // not reached
}

TEST(FillPositions, RangeLimitsWhatIsWritten) {
  Ephemeris eph("/nonexistent-ephemeris-directory");
  Chart c;
  c.lon.fill(99.0);
  FillTarget f = c.target(1000.0);
  EXPECT_EQ(fill_positions(eph, f, 0, 4, {}), 1);
  for (int b = 0; b <= 4; ++b) EXPECT_NE(c.lon[b], 99.0);
  EXPECT_EQ(c.lon[body::TrPluto], 99.0);  // range does not reach 14
  EXPECT_EQ(c.lon[body::GaCent], 99.0);
  EXPECT_NE(c.lon[body::Erde], 99.0);  // always set
}

TEST(FillPositions, SunReplacesTheKeplerianSunOfTrPluto) {
  Ephemeris eph("/nonexistent-ephemeris-directory");
  Chart a, b;
  FillTarget fa = a.target(5000.0), fb = b.target(5000.0);
  fill_positions(eph, fa, 0, 14, {});
  fill_positions(eph, fb, 14, 14, {});
  EXPECT_EQ(a.lon[body::TrPluto], b.lon[body::TrPluto]);
  BodyPosition sun;
  ASSERT_EQ(eph.position(0, 5000.0, sun), 0);
  EXPECT_EQ(a.lon[body::Sonne], sun.lon);
  EXPECT_NE(b.lon[body::Sonne], 0.0);  // the Keplerian Sun of the TrPluto computation
  EXPECT_LT(arc_distance(b.lon[body::Sonne], sun.lon), 0.05);
}

}  // namespace
}  // namespace astro
