// The settings shipped with the installation: what an astrologer expects and what the program
// can use.
#include "settings/shipped_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/stored_path.h"
#include "chart/horoskop.h"
#include "settings/lr_listen.h"
#include "settings/orb_datei.h"
#include "settings/settings_file.h"
#include "tests/settings/test_support.h"

namespace storage {
namespace {

using analysis::dm_to_deg;

// The packed aspect code holds deviations up to 10°14'.
constexpr double kLimit = 10.0 + 14.0 / 60.0;

// Reads the fraction as two decimal digits of minutes and accepts it only below 60. For example,
// 1.30 gives 30 and passes, while 1.75 gives 75 and fails. Rounding absorbs binary error, as when
// 0.30 is stored as 0.2999….
bool is_dm(double x) {
  const double minutes = std::round((std::fabs(x) - std::trunc(std::fabs(x))) * 100.0);
  return minutes < 60.0;
}

// Every table is checked cell by cell over 18 rows and 14 columns. The streamed indices name the
// table, row and column of a failing cell.
TEST(ShippedOrbs, WithinTheLimitInDegreesAndMinutes) {
  const auto t = shipped_orb_tables();
  for (std::size_t m = 0; m < t.size(); ++m) {
    for (std::size_t r = 0; r < 18; ++r) {
      for (std::size_t k = 0; k < 14; ++k) {
        const double v = t[m].orb[r][k];
        // The value is converted from degrees.minutes before the comparison, so 10.14 reads as
        // 10°14' and sits exactly on kLimit, which the strict comparison rejects.
        EXPECT_LT(std::fabs(dm_to_deg(v)), kLimit) << m << " " << r << " " << k;
        EXPECT_TRUE(is_dm(v)) << v;
      }
    }
    // Whole rows are compared as arrays, so row 11 must match row 10 in all 14 columns.
    EXPECT_EQ(t[m].orb[11], t[m].orb[10]) << "TrueNode follows Mknoten, as the dialog keeps it";
  }
}

// Table 0 must be wide for rows 0 and 1, tables 3 to 7 must be narrow, and every table must keep
// column 3 as the widest bound for the minor columns.
TEST(ShippedOrbs, WideForTheLightsWithinOneChartAboutOneDegreeForTiming) {
  const auto t = shipped_orb_tables();
  for (std::size_t k = 0; k < 14; ++k) {
    for (std::size_t r = 2; r < 18; ++r) {
      // Compared by absolute value, column by column. Rows 0 and 1 must each be at least as wide
      // as every row from 2 on.
      EXPECT_GE(std::fabs(t[0].orb[0][k]), std::fabs(t[0].orb[r][k])) << r << " " << k;
      EXPECT_GE(std::fabs(t[0].orb[1][k]), std::fabs(t[0].orb[r][k])) << r << " " << k;
    }
  }
  // An exact comparison is used because the shipped value is the literal 10.0.
  EXPECT_EQ(t[0].orb[0][0], 10.0);
  // In tables 3 to 7, columns 0 to 4 must convert to between 1° and 1°30'. A stored 1.30 reads as
  // 1.5° and just passes. Columns 5 to 13 must convert to at most 1°.
  for (std::size_t m = 3; m < 8; ++m) {
    for (std::size_t r = 0; r < 18; ++r) {
      for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_GE(dm_to_deg(t[m].orb[r][k]), 1.0);
        EXPECT_LE(dm_to_deg(t[m].orb[r][k]), 1.5);
      }
      for (std::size_t k = 5; k < 14; ++k) EXPECT_LE(dm_to_deg(t[m].orb[r][k]), 1.0);
    }
  }
  // Minor aspects are narrower than the major ones in every table.
  for (const auto& table : t) {
    for (const auto& row : table.orb) {
      // Column 3 is the reference, and each of columns 5 to 13 must be no wider than it by
      // absolute value.
      for (std::size_t k = 5; k < 14; ++k) EXPECT_LE(std::fabs(row[k]), std::fabs(row[3]));
    }
  }
}

TEST(ShippedProgrammPara, KochAllBodiesBerlinAndTheInstalledData) {
  const programm_para p = shipped_program_parameters();
  EXPECT_EQ(p.haus_system, 0);
  for (auto v : p.verwendet) EXPECT_EQ(v, 1);
  // With every switch set, selected_bodies must return all 18 bodies.
  EXPECT_EQ(chart::selected_bodies(p.body_switches()).size(), 18u);
  EXPECT_EQ(p.standort.Ort, "Berlin");
  EXPECT_EQ(p.standort.Land, "D");
  EXPECT_EQ(p.zeit_diff, -1.0) << "CET is one hour east of Greenwich";
  EXPECT_TRUE(ort_gueltig(p.standort)) << "a usable place";
  // Both stored paths must convert to relative folders with a trailing separator.
  EXPECT_EQ(base::path_from_stored(p.ephem_pfad), std::filesystem::path("ephem/"));
  EXPECT_EQ(base::path_from_stored(p.atlas_pfad), std::filesystem::path("atlas/"));
  // Bodies the planet page does not show hold what it would set.
  programm_para applied = p;
  // Applying planeten_werte_ergaenzen to a copy must leave it equal to the shipped object.
  // Otherwise the dialog would change values the user never touched.
  planeten_werte_ergaenzen(applied);
  EXPECT_EQ(applied, p);
  // Even weights where the houses should count (half the weight, twice).
  for (int b : {0, 1, 23}) EXPECT_EQ(p.element_werte[b] % 2, 0);
}

TEST(ShippedBildPara, ElementColoursAndEverySizeSet) {
  const bildschirm_para b = shipped_display();
  // Sign colours repeat with period 4. For example, sign 7 must have the colour of sign 3 and sign
  // 8 that of sign 0.
  for (std::size_t s = 0; s < 12; ++s) EXPECT_EQ(b.zeichen_farben[s], b.zeichen_farben[s % 4]);
  EXPECT_NE(b.zeichen_farben[0], b.zeichen_farben[1]);
  EXPECT_NE(b.zeichen_farben[2], b.zeichen_farben[3]);
  // No planet colour may be pure white.
  for (auto c : b.planeten_farben) EXPECT_NE(c, rgb(255, 255, 255));
  EXPECT_GE(b.hauslinie_bildschirm, 1);
  EXPECT_LE(b.hauslinie_bildschirm, 3);
  EXPECT_GE(b.hauslinie_drucker, 1);
  EXPECT_LE(b.hauslinie_drucker, 10);
  // With the shipped values, the effective multiplier must be the stored aspekt_multiplikator
  // unchanged.
  EXPECT_EQ(b.wirksamer_multiplikator(), b.aspekt_multiplikator);
  for (const auto& a : b.aspekte) {
    EXPECT_TRUE(a.breite == 1 || a.stil == 0) << "wider lines are drawn solid";
  }
  // The switches are those of a new object.
  const bildschirm_para fresh;
  // A default-constructed object is the reference for these three switches.
  EXPECT_EQ(b.ein_grad, fresh.ein_grad);
  EXPECT_EQ(b.aspekte_zeichnen, fresh.aspekte_zeichnen);
  EXPECT_EQ(b.hauptachsen_aussen, fresh.hauptachsen_aussen);
}

TEST(ShippedKorrPara, AllMethodsOnTwoHoursAndTheOrbsOfTheMatchingOrbMethod) {
  const korrektur_para k = shipped_correction();
  for (auto v : k.methode_ein) EXPECT_EQ(v, 1);
  EXPECT_EQ(k.max_aenderung, 2.0);
  const auto o = shipped_orb_tables();
  chart::horoskop radix;
  radix.calc_typ = chart::typ::Radix;
  // For each correction method, orb_method on a radix and a chart of that method's calc type picks
  // an orb table. The method's orbs must equal that table.
  for (std::size_t m = 0; m < kKorrekturMethoden; ++m) {
    chart::horoskop directed;
    directed.calc_typ = static_cast<std::int8_t>(korrektur_calc_typ[m]);
    const int method = analysis::orb_method(radix, directed);
    EXPECT_EQ(k.orben[m], o[static_cast<std::size_t>(method)]) << m;
    // Body 0 must be on and bodies 18 to 24 off in every method.
    EXPECT_EQ(k.koerper_ein[m][0], 1);
    for (std::size_t r = 18; r < 25; ++r) EXPECT_EQ(k.koerper_ein[m][r], 0);
  }
}

// Reads every shipped file of `folder` back and compares it, record by record, with the values
// it was written from.
void expect_shipped_files_in(const std::filesystem::path& folder) {
  programm_para p;
  // ASSERT returns from the helper on a failed load, so no comparison runs against a default
  // object.
  ASSERT_TRUE(einstellungen_laden(folder / kPparamDatei, p).ok());
  EXPECT_EQ(p, shipped_program_parameters());
  bildschirm_para b;
  ASSERT_TRUE(einstellungen_laden(folder / kBildParDatei, b).ok());
  EXPECT_EQ(b, shipped_display());
  analysis::orb_tables_t o;
  ASSERT_TRUE(orb_tabellen_laden(folder / kOrbParDatei, o).ok());
  const analysis::orb_tables_t shipped_orbs = shipped_orb_tables();
  // The tables are compared row by row so that a failure names the method and row.
  for (std::size_t m = 0; m < o.size(); ++m) {
    for (std::size_t r = 0; r < analysis::kOrbRowCount; ++r)
      EXPECT_EQ(o[m].orb[r], shipped_orbs[m].orb[r])
          << analysis::orb_method_names[m] << " " << analysis::orb_row_names[r];
  }
  korrektur_para k;
  ASSERT_TRUE(einstellungen_laden(folder / kKorrParDatei, k).ok());
  EXPECT_EQ(k, shipped_correction());
  // The orb and correction files have fixed sizes. The display file has its fixed part plus one
  // byte plus the font name's length.
  EXPECT_EQ(std::filesystem::file_size(folder / kOrbParDatei), kOrbParBytes);
  EXPECT_EQ(std::filesystem::file_size(folder / kBildParDatei),
            kBildParFesterTeil + 1 + b.hausziffern_font.size());
  EXPECT_EQ(std::filesystem::file_size(folder / kKorrParDatei), kKorrParBytes);
}

TEST(ShippedFiles, WrittenFilesReadBackAsTheirSource) {
  storage_test::temp_dir dir;
  // The names are collected to check the writing order: program parameters, display, orbs,
  // correction.
  std::vector<std::string_view> names;
  for (const ShippedFile& f : shipped_files()) {
    ASSERT_TRUE(f.write(dir.path() / f.name)) << f.name;
    names.push_back(f.name);
  }
  EXPECT_EQ(names, (std::vector<std::string_view>{kPparamDatei, kBildParDatei, kOrbParDatei,
                                                  kKorrParDatei}));
  expect_shipped_files_in(dir.path());
}

#ifdef TARVIC_DEFAULTSGEN
// The generator the installation is made with writes exactly the shipped values, and keeps a
// user's own file with --missing-only.
TEST(ShippedFiles, TheGeneratorWritesTheSource) {
  storage_test::temp_dir dir;
  const std::string folder = (dir.path() / "program").string();
  // The generator path and folder are single-quoted for the shell and the output is discarded. A
  // zero return from system is required.
  const std::string run = std::string("'") + TARVIC_DEFAULTSGEN + "' '" + folder + "' > /dev/null";
  ASSERT_EQ(std::system(run.c_str()), 0) << run;
  expect_shipped_files_in(folder);

  bildschirm_para own = shipped_display();
  // The changed multiplier marks the display file as the user's own.
  own.aspekt_multiplikator = 9;
  ASSERT_TRUE(einstellungen_schreiben(std::filesystem::path(folder) / kBildParDatei, own));
  // The orb file is removed so that the second run has exactly one missing file to write.
  std::filesystem::remove(std::filesystem::path(folder) / kOrbParDatei);
  const std::string again =
      std::string("'") + TARVIC_DEFAULTSGEN + "' --missing-only '" + folder + "' > /dev/null";
  ASSERT_EQ(std::system(again.c_str()), 0) << again;
  bildschirm_para kept;
  ASSERT_TRUE(einstellungen_laden(std::filesystem::path(folder) / kBildParDatei, kept).ok());
  // With --missing-only, the changed display file must survive, while the removed orb file must
  // come back with the shipped tables.
  EXPECT_EQ(kept, own);
  analysis::orb_tables_t o;
  ASSERT_TRUE(orb_tabellen_laden(std::filesystem::path(folder) / kOrbParDatei, o).ok());
  EXPECT_EQ(o, shipped_orb_tables());
}
#endif

}  // namespace
}  // namespace storage
