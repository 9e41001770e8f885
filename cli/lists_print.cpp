/*
 * Turns a ListPicture into the bytes of a PDF or PNG file. It starts a QGuiApplication for the
 * drawing and copies the settings and hits into a views::ListContent. That content goes to the
 * list view's PDF or PNG writer, and the result is copied into a std::string.
 */
#include "cli/lists_print.h"

#include <QByteArray>
#include <QGuiApplication>

#include "views/list_view.h"

namespace cli {

bool print_list(const ListPicture& what, std::string& bytes, std::string& error) {
  int qargc = 1;
  char name[] = "tarvic-cli";
  char* qargv[] = {name, nullptr};
  QGuiApplication app(qargc, qargv);
  views::ListContent c;
  c.kind = what.settings.kind;
  c.display = c.transit() ? what.settings.transit_display : what.settings.progression_display;
  c.start_month = what.settings.start_month;
  c.start_year = what.settings.start_year;
  c.months = what.settings.months;
  c.first_year = what.settings.progression_start_year;
  c.years = what.settings.years;
  c.headings = what.headings;
  c.transits = what.transits;
  c.progressions = what.progressions;
  c.gregorian = what.gregorian;
  QByteArray out;
  const bool ok = what.pdf ? views::list_pdf(c, 60, out) : views::list_png(c, 1400, out);
  if (!ok) {
    error = "die Liste ließ sich nicht zeichnen";
    return false;
  }
  // The QByteArray's size is cast for assign; when drawing fails, bytes is left untouched.
  bytes.assign(out.constData(), static_cast<std::size_t>(out.size()));
  return true;
}

}  // namespace cli
