/*
 * Reads and writes the display settings through an archive and, after reading, puts back alignment
 * and style values that lie outside their ranges.
 */
#include "settings/bildschirm_para.h"

#include "settings/settings_file.h"

namespace storage {
namespace {

// Valid style values are 0 to 4, alignments 0 to 2.
constexpr int kStile = 5;
constexpr int kAusrichtungen = 3;

}  // namespace

// The same sequence of io calls serves reading and writing, so its order is the stored layout.
void bildschirm_para::fields(base::Archive& ar) {
  ar.io(tkz_groesse, tkz_breite, tkz_satz, linie_bildschirm, linie_drucker);
  ar.io(aussenkreis, dekanatskreis, ein_grad, grade_aussen, tkz_drehen);
  ar.io(zeichen_farben);
  ar.io(planeten_groesse, planeten_satz, symbol_varianten, planeten_farben);
  ar.io(hausziffern_groesse, ausrichtung, hauptachsen_aussen, ziffern_gedreht);
  ar.io(hausziffern_font);
  ar.io(achsen_farbe, hauslinie_farbe, ziffern_farbe);
  // Paper width in the low byte, print multiplier in the high byte of one word.
  std::uint16_t drucker_wort = static_cast<std::uint16_t>(
      hauslinie_drucker | (static_cast<unsigned>(aspekt_multiplikator) << 8));
  // On writing, paper width 80 and multiplier 5 give the word 0x0550; on reading, the word read
  // replaces that value and is split back below.
  ar.io(hauslinie_bildschirm, drucker_wort);
  if (ar.is_loading()) {
    hauslinie_drucker = static_cast<std::uint8_t>(drucker_wort & 0xFF);
    aspekt_multiplikator = static_cast<std::uint8_t>(drucker_wort >> 8);
  }
  ar.io(aspekt_kreis, aspekte_zeichnen, aspekte_innen, applikativ_separativ, schwache_schwaecher);
  for (aspekt_darstellung& a : aspekte) ar.io(a.farbe, a.stil, a.breite);
  ar.io(eigene_farben);
}

void bildschirm_para::serialize(base::Archive& ar) {
  auswahl_geprueft_archivieren(
      ar, *this, &bildschirm_para::fields,
      [this](const bildschirm_para& alt) {
        // Out-of-range values are taken from alt, and the result tells whether any had to be
        // replaced.
        bool ungueltig = false;
        if (ausrichtung < 0 || ausrichtung >= kAusrichtungen) {
          ausrichtung = alt.ausrichtung;
          ungueltig = true;
        }
        for (std::size_t k = 0; k < aspekte.size(); ++k) {
          if (aspekte[k].stil < 0 || aspekte[k].stil >= kStile) {
            aspekte[k].stil = alt.aspekte[k].stil;
            ungueltig = true;
          }
        }
        return ungueltig;
      },
      "Darstellung");
}

int bildschirm_para::wirksamer_multiplikator() const {
  // A stored multiplier outside 1 to 10, such as 0 or 12, acts as 5.
  return aspekt_multiplikator >= 1 && aspekt_multiplikator <= 10 ? aspekt_multiplikator : 5;
}

}  // namespace storage
