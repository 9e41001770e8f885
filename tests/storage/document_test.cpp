// The document file: the empty document, list order, current charts, the capped supply,
// damaged files and the replacing save.
#include "storage/document.h"

#include <gtest/gtest.h>

#include "tests/settings/test_support.h"

namespace {

using storage::dokument;

// A chart with only a name and calc type 0, enough to fill the document lists.
chart::horoskop chart_named(const std::string& name) {
  chart::horoskop h;
  h.daten.Name = name;
  h.calc_typ = 0;
  return h;
}

TEST(Document, NewDocumentIs48BytesAndReadsBackWithDefaults) {
  dokument d;
  // -1 marks no current chart; the empty document then writes exactly kLeeresDokument bytes.
  d.aktiv_1 = -1;
  const auto bytes = storage::dokument_schreiben(d);
  ASSERT_EQ(bytes.size(), storage::kLeeresDokument);
  EXPECT_EQ(bytes[16], 10);  // ereignis_typ
  dokument r;
  r.horoskope.push_back(chart_named("alt"));
  // Reading replaces r's lists, so the chart "alt" is gone.
  storage::dokument_lesen(r, bytes);
  EXPECT_TRUE(r.horoskope.empty());
  EXPECT_TRUE(r.ereignisse.empty());
  EXPECT_EQ(r.aktiv_1, -1);
  EXPECT_EQ(r.ereignis_typ, 10);
  EXPECT_FALSE(r.erstes_aktuelles());
}

TEST(Document, ListsKeepOrderAndTheCurrentChartsAreRestored) {
  dokument d;
  for (const char* n : {"A", "B", "C"}) d.horoskope.push_back(chart_named(n));
  chart::ereignis e;
  e.daten.Name = "E1";
  d.ereignisse.push_back(e);
  e.daten.Name = "E2";
  d.ereignisse.push_back(e);
  d.aktiv_1 = 0;
  d.aktiv_2 = 2;
  // Reserved and search fields are not interpreted here but must survive the round trip.
  d.reserviert_1 = 0xDEADBEEF;
  d.such_parameter[9] = 7;
  dokument r;
  storage::dokument_lesen(r, storage::dokument_schreiben(d));
  ASSERT_EQ(r.horoskope.size(), 3u);
  EXPECT_EQ(r.horoskope[2].daten.Name, "C");
  EXPECT_EQ(r.ereignisse[1].daten.Name, "E2");
  EXPECT_EQ(r.zweites_aktuelles(), 2u);
  EXPECT_EQ(r.reserviert_1, 0xDEADBEEF);
  EXPECT_EQ(r.such_parameter[9], 7);
  // Writing the document read back gives the same bytes as the original.
  EXPECT_EQ(storage::dokument_schreiben(r), storage::dokument_schreiben(d));
}

TEST(Document, SelectionOutsideTheListBecomesTheFirstChart) {
  // Before the end, one past the end and far past it all fall back to chart 0 for both selections.
  for (std::int32_t sel : {-1, 3, 1000}) {
    dokument d;
    for (const char* n : {"A", "B", "C"}) d.horoskope.push_back(chart_named(n));
    d.aktiv_1 = sel;
    d.aktiv_2 = sel;
    dokument r;
    storage::dokument_lesen(r, storage::dokument_schreiben(d));
    EXPECT_EQ(r.erstes_aktuelles(), 0u) << sel;
    EXPECT_EQ(r.aktiv_2, 0) << sel;
  }
}

TEST(Document, MoreThanFortyChartsLeaveTheFirst39AndTheLast) {
  dokument d;
  // 45 charts are written but only 40 read back: the first 39 and the last, H44.
  for (int i = 0; i < 45; ++i) d.horoskope.push_back(chart_named("H" + std::to_string(i)));
  dokument r;
  storage::dokument_lesen(r, storage::dokument_schreiben(d));
  ASSERT_EQ(r.horoskope.size(), 40u);
  EXPECT_EQ(r.horoskope[38].daten.Name, "H38");
  EXPECT_EQ(r.horoskope[39].daten.Name, "H44");
}

TEST(Document, DamagedFileRaisesTheArchiveErrorAndKeepsTheDocument) {
  dokument d;
  d.horoskope.push_back(chart_named("A"));
  const auto bytes = storage::dokument_schreiben(d);
  dokument r;
  r.horoskope.push_back(chart_named("bleibt"));
  // Cut to 0 bytes, to 47 (one short of an empty document) and to one byte short of the whole:
  // each cut throws and leaves r unchanged.
  for (std::size_t n : {std::size_t{0}, std::size_t{47}, bytes.size() - 1}) {
    EXPECT_THROW(storage::dokument_lesen(r, storage_test::prefix(bytes, n)), base::ArchiveError);
    ASSERT_EQ(r.horoskope.size(), 1u);
    EXPECT_EQ(r.horoskope[0].daten.Name, "bleibt");
  }
  // A huge count with no records behind it ends at the end of the file.
  storage_test::Bytes huge = storage_test::prefix(bytes, 40);
  for (int i = 0; i < 4; ++i) huge.push_back(0xFF);
  EXPECT_THROW(storage::dokument_lesen(r, huge), base::ArchiveError);
}

TEST(Document, SaveReplacesTheFileAndOpenReadsIt) {
  storage_test::temp_dir dir;
  const auto p = dir.path() / "standard.tvc";
  dokument d;
  d.horoskope.push_back(chart_named("Müller"));
  // Saving over an existing file replaces it, and afterwards the directory holds only that file,
  // so no temporary file remains.
  ASSERT_TRUE(storage::dokument_speichern(p, d));
  d.horoskope.push_back(chart_named("Zwei"));
  ASSERT_TRUE(storage::dokument_speichern(p, d));
  std::string err;
  const auto r = storage::dokument_oeffnen(p, &err);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->horoskope.size(), 2u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  EXPECT_FALSE(storage::dokument_oeffnen(dir.path() / "fehlt.tvc", &err));
  storage_test::write_file(p, storage_test::Bytes(20, 0));
  // Twenty zero bytes are not a document; the open fails and fills in the error text.
  EXPECT_FALSE(storage::dokument_oeffnen(p, &err));
  EXPECT_FALSE(err.empty());
}

}  // namespace
