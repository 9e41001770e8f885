/*
 * Checks the screen-and-print drawing settings against their file form. all_fields_set gives every
 * field a value of its own, layout_of spells out the expected byte order with bytes_out, and the
 * tests compare base::store_object with that layout, read it back with aus_bytes_laden, and cut or
 * corrupt the bytes to see damage reported. The offsets in the tests are sums of the field widths
 * in layout_of, so a change to the file order must be carried into them.
 */
#include "settings/bildschirm_para.h"

#include <gtest/gtest.h>

#include "settings/settings_file.h"
#include "tests/settings/test_support.h"

namespace storage {
namespace {

using namespace storage_test;

// Every field gets a value other than its new-object default, so a field dropped or swapped on its
// way through the file shows up in the comparison.
bildschirm_para all_fields_set() {
  bildschirm_para b;
  b.tkz_groesse = 90;
  b.tkz_breite = 110;
  b.tkz_satz = 2;
  b.linie_bildschirm = 3;
  b.linie_drucker = 6;
  for (std::size_t i = 0; i < 12; ++i)
    b.zeichen_farben[i] = 0x010000u * static_cast<std::uint32_t>(i + 1);
  b.aussenkreis = 1;
  b.dekanatskreis = 1;
  b.aspekt_kreis = 1;
  b.ein_grad = 0;
  b.grade_aussen = 0;
  b.tkz_drehen = 0;
  b.planeten_groesse = 120;
  b.planeten_satz = 3;
  b.symbol_varianten = {1, 2, 3, 1};
  for (std::size_t i = 0; i < 16; ++i)
    b.planeten_farben[i] = 0x100u * static_cast<std::uint32_t>(i + 1);
  b.hausziffern_groesse = 80;
  b.ausrichtung = 2;
  b.ziffern_gedreht = 0;
  b.hausziffern_font = "Liberation Sans";
  b.achsen_farbe = 0xAA;
  b.hauslinie_farbe = 0xBB;
  b.ziffern_farbe = 0xCC;
  b.hauslinie_bildschirm = 2;
  b.hauslinie_drucker = 7;
  b.aspekt_multiplikator = 9;
  b.aspekte_zeichnen = 0;
  b.aspekte_innen = 0;
  b.applikativ_separativ = 1;
  b.schwache_schwaecher = 1;
  b.hauptachsen_aussen = 1;
  for (std::size_t k = 0; k < 14; ++k) {
    b.aspekte[k] = {0x1000000u + static_cast<std::uint32_t>(k), static_cast<std::int16_t>(k % 5),
                    static_cast<std::int16_t>(1 + k % 5)};
  }
  for (std::size_t i = 0; i < 16; ++i)
    b.eigene_farben[i] = 0xFF0000u - static_cast<std::uint32_t>(i);
  return b;
}

// File order, not declaration order. The fixed part adds up to 10 + 20 + 48 + 72 + 12 + 12 + 2 + 2
// + 20 + 14 × 8 + 64 = 374 bytes. The font name sits in the middle as a length byte plus its
// characters.
Bytes layout_of(const bildschirm_para& b) {
  bytes_out o;
  o.i16(b.tkz_groesse)
      .i16(b.tkz_breite)
      .i16(b.tkz_satz)
      .i16(b.linie_bildschirm)
      .i16(b.linie_drucker);
  o.u32(b.aussenkreis).u32(b.dekanatskreis).u32(b.ein_grad).u32(b.grade_aussen).u32(b.tkz_drehen);
  for (auto c : b.zeichen_farben) o.u32(c);
  o.i16(b.planeten_groesse).i16(b.planeten_satz);
  for (auto v : b.symbol_varianten) o.u8(v);
  for (auto c : b.planeten_farben) o.u32(c);
  o.i16(b.hausziffern_groesse).i16(b.ausrichtung).u32(b.hauptachsen_aussen).u32(b.ziffern_gedreht);
  o.str(b.hausziffern_font);
  o.u32(b.achsen_farbe).u32(b.hauslinie_farbe).u32(b.ziffern_farbe);
  o.i16(b.hauslinie_bildschirm).u8(b.hauslinie_drucker).u8(b.aspekt_multiplikator);
  o.u32(b.aspekt_kreis).u32(b.aspekte_zeichnen).u32(b.aspekte_innen).u32(b.applikativ_separativ);
  o.u32(b.schwache_schwaecher);
  for (const auto& a : b.aspekte) o.u32(a.farbe).i16(a.stil).i16(a.breite);
  for (auto c : b.eigene_farben) o.u32(c);
  return o.bytes();
}

TEST(BildschirmPara, FileLayoutIs374BytesPlusTheFaceName) {
  bildschirm_para b = all_fields_set();
  const Bytes bytes = base::store_object(b);
  EXPECT_EQ(bytes, layout_of(b));
  EXPECT_EQ(bytes.size(), kBildParFesterTeil + 1 + b.hausziffern_font.size());
  // The paper width in the low byte and the multiplier in the high byte of one word, right
  // after the three house colours.
  const std::size_t word = 10 + 20 + 48 + 72 + 12 + 1 + b.hausziffern_font.size() + 12 + 2;
  // The offset adds five shorts, five flag words, twelve sign colours and the 72-byte planet
  // block. It then adds the 12 bytes through the second flag, the font with its length byte, three
  // colours and the 2-byte screen line width.
  EXPECT_EQ(bytes[word], 7);
  EXPECT_EQ(bytes[word + 1], 9);

  bildschirm_para back;
  ASSERT_TRUE(aus_bytes_laden(back, bytes).ok());
  EXPECT_EQ(back, b);
}

TEST(BildschirmPara, NewObjectDefaults) {
  bildschirm_para b;
  EXPECT_EQ(b.hausziffern_font, "Arial");
  EXPECT_EQ(b.linie_drucker, 2);
  EXPECT_EQ(b.ein_grad, 1u);
  EXPECT_EQ(b.aspekte_zeichnen, 1u);
  EXPECT_EQ(b.aspekte[13].breite, 1);
  // "Arial" is one length byte and five characters, hence 6.
  EXPECT_EQ(base::store_object(b).size(), kBildParFesterTeil + 6);
}

TEST(BildschirmPara, PrintMultiplierOutsideOneToTenActsAsFive) {
  bildschirm_para b;
  for (const auto& [stored, acting] : {std::pair{0, 5}, {1, 1}, {10, 10}, {11, 5}, {255, 5}}) {
    b.aspekt_multiplikator = static_cast<std::uint8_t>(stored);
    // Stored values 0, 11 and 255 all act as 5, while 1 and 10, the ends of the range, act as
    // themselves.
    EXPECT_EQ(b.wirksamer_multiplikator(), acting) << stored;
  }
}

TEST(BildschirmPara, EndsEarlyOrHoldsAnUnknownStyle) {
  const Bytes full = layout_of(all_fields_set());
  for (std::size_t n = 0; n < full.size(); ++n) {
    bildschirm_para b;
    // Every prefix, from empty to one byte short, must load as damaged, each into a fresh object.
    EXPECT_EQ(aus_bytes_laden(b, prefix(full, n)).status, lade_status::beschaedigt) << n;
  }
  // Orientation 3 and a line style 5: damaged, both keep their old values.
  Bytes bad = full;
  // Two bytes past the house-number size is the low byte of the orientation, whose high byte is
  // already 0, so the field reads as 3.
  const std::size_t orientation = 10 + 20 + 48 + 72 + 2;
  bad[orientation] = 3;
  // The last 64 bytes are the sixteen own colours and the 8 before them the last aspect entry.
  // Four more bytes skip its colour to reach its style.
  const std::size_t style13 = full.size() - 64 - 8 + 4;
  bad[style13] = 5;
  bildschirm_para b;
  EXPECT_EQ(aus_bytes_laden(b, bad).status, lade_status::beschaedigt);
  EXPECT_EQ(b.ausrichtung, 0);
  EXPECT_EQ(b.aspekte[13].stil, 0);
  EXPECT_EQ(b.aspekte[12].stil, 12 % 5) << "the valid fields are read";
}

}  // namespace
}  // namespace storage
