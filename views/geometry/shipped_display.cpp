/*
 * Builds the display settings the program ships with. Sign colours repeat a four-colour cycle, and
 * the sixteen body colours are listed by body index. Each of the fourteen aspect kinds gets its
 * colour from a table and its width and line style from its index range.
 */
#include "views/geometry/shipped_display.h"

namespace views {

storage::bildschirm_para shipped_bildschirm_para() {
  using storage::rgb;
  storage::bildschirm_para bp;
  // Fire, earth, air, water.
  const std::uint32_t element[4] = {rgb(200, 30, 30), rgb(40, 120, 40), rgb(190, 140, 0),
                                    rgb(30, 70, 190)};
  // Sign s takes element[s % 4], so signs 0, 4 and 8 share the first colour.
  for (std::size_t s = 0; s < 12; ++s) bp.zeichen_farben[s] = element[s % 4];
  bp.planeten_farben = {rgb(200, 90, 0),  rgb(60, 60, 160),  rgb(120, 90, 20),  rgb(40, 130, 60),
                        rgb(200, 30, 30), rgb(120, 40, 150), rgb(70, 70, 70),   rgb(0, 120, 170),
                        rgb(30, 70, 190), rgb(110, 20, 60),  rgb(80, 80, 80),   rgb(80, 80, 80),
                        rgb(120, 80, 60), rgb(40, 40, 40),   rgb(100, 60, 120), rgb(150, 90, 40)};
  bp.aussenkreis = 1;
  bp.aspekt_kreis = 1;
  bp.achsen_farbe = rgb(0, 0, 0);
  bp.hauslinie_farbe = rgb(120, 120, 120);
  bp.ziffern_farbe = rgb(60, 60, 60);
  bp.hausziffern_font = "Arial";
  bp.hauslinie_bildschirm = 1;
  bp.hauslinie_drucker = 2;
  bp.aspekt_multiplikator = 2;
  bp.aspekte_innen = 1;
  const std::uint32_t red = rgb(210, 20, 20), blue = rgb(20, 70, 210), green = rgb(0, 140, 60),
                      orange = rgb(220, 130, 0), violet = rgb(130, 60, 170),
                      grey = rgb(120, 120, 120);
  // Colours are indexed by aspect kind 0 to 13, matching bp.aspekte.
  const std::uint32_t colour[14] = {orange, red,   blue,   red,    blue, red,  red,
                                    green,  green, violet, violet, grey, grey, grey};
  for (std::size_t k = 0; k < 14; ++k) {
    bp.aspekte[k].farbe = colour[k];
    // Kinds 0 to 4 are width 2 with style 0. Kinds 5 to 10 are width 1 with style 1, and kinds 11
    // to 13 are width 1 with style 2.
    bp.aspekte[k].breite = k < 5 ? 2 : 1;
    bp.aspekte[k].stil = k < 5 ? 0 : (k < 11 ? 1 : 2);
  }
  return bp;
}

}  // namespace views
