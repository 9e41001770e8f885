/*
 * Reads and writes the print settings under the "Drucken/" profile section and prints one chart
 * page from them. druck_profil_lesen and druck_profil_schreiben mirror each other key by key, with
 * the same defaults as DruckEinstellungen. seite_zeichnen applies the settings to its own copy of
 * the scene, works out the aspects and hands the page area, shrunk by the picture size, to a
 * WheelPainter. drucken_auf only opens a painter on the printer, runs seite_zeichnen and closes
 * the painter again.
 */
#include "views/grafik_druck.h"

#include <QPainter>
#include <algorithm>

namespace views {

namespace {

// Puts the key in the profile section, so "BildGrosse" is stored as "Drucken/BildGrosse".
QString schluessel(const char* name) {
  return QStringLiteral("Drucken/") + QLatin1String(name);
}

}  // namespace

void druck_profil_lesen(QSettings& profil, DruckEinstellungen& e) {
  const int elemente = profil.value(schluessel("Grafik-Elemente"), 0).toInt();
  e.schalter = read_grafik_elemente(elemente, e.schalter);
  // A stored size outside 50..100 is pulled back into range, so 120 reads as 100 and 30 as 50.
  e.bild_groesse = std::clamp(profil.value(schluessel("BildGrosse"), 95).toInt(), 50, 100);
  e.name_copyright = profil.value(schluessel("NameCopyright"), 1).toInt() != 0;
  e.schwarz_weiss = profil.value(schluessel("SchwarzWeiss"), 0).toInt() != 0;
  e.schrift = profil.value(schluessel("Grafik-Schrift"), QStringLiteral("Arial")).toString();
  e.drucker = profil.value(schluessel("Grafik-Drucker"), QString()).toString();
}

void druck_profil_schreiben(QSettings& profil, const DruckEinstellungen& e) {
  profil.setValue(
      schluessel("Grafik-Elemente"),
      grafik_elemente(e.schalter.aspects, e.schalter.elements_on(), e.schalter.listing()));
  profil.setValue(schluessel("BildGrosse"), e.bild_groesse);
  profil.setValue(schluessel("NameCopyright"), e.name_copyright ? 1 : 0);
  profil.setValue(schluessel("SchwarzWeiss"), e.schwarz_weiss ? 1 : 0);
  profil.setValue(schluessel("Grafik-Schrift"), e.schrift);
  profil.setValue(schluessel("Grafik-Drucker"), e.drucker);
}

QRectF druck_bereich(const QRectF& page, int bild_groesse) {
  // The margin on each side as a fraction of the page: 95 gives (100 - 95) / 200 = 0.025, so 2.5 %
  // comes off each edge and 95 % of width and height remain. The clamp repeats the one in
  // druck_profil_lesen for callers that pass their own value.
  const double rand = (100.0 - std::clamp(bild_groesse, 50, 100)) / 200.0;
  return page.adjusted(page.width() * rand, page.height() * rand, -page.width() * rand,
                       -page.height() * rand);
}

bool seite_zeichnen(QPainter& p, const QRectF& page, double dpi_x, double dpi_y, WheelScene scene,
                    const DruckEinstellungen& e) {
  // The scene arrives by value, so these print overrides never reach the caller's scene.
  scene.printing = true;
  scene.black_white = e.schwarz_weiss;
  scene.print = e.schalter;
  scene.name_copyright = e.name_copyright;
  scene.graphic_font = e.schrift;
  const SceneAspects aspects = find_aspects(scene);
  // The scene keeps only a pointer to the local aspects, which live until this function returns;
  // the painter must use them within this call.
  scene.aspects = &aspects;
  analysis::Scratch scratch;
  WheelPainter wp(scene, scratch);
  return wp.paint(p, druck_bereich(page, e.bild_groesse), dpi_x, dpi_y).drawn;
}

bool drucken_auf(QPrinter& printer, const WheelScene& scene, const DruckEinstellungen& e) {
  QPainter p;
  // When the printer cannot be opened, nothing is drawn and end is not called.
  if (!p.begin(&printer)) return false;
  const QRectF page(0, 0, printer.width(), printer.height());
  const bool ok = seite_zeichnen(p, page, printer.logicalDpiX(), printer.logicalDpiY(), scene, e);
  p.end();
  return ok;
}

}  // namespace views
