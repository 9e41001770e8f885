/*
 * Turns a ListContent of transit or progression hits into rows and paints them on screen, to a
 * printer, to a PDF or to a PNG. list_rows builds one flat list of rows: headings, then either an
 * axis with one bar row per pair, or groups of two-column text entries. paint_rows draws any
 * chosen subset of those rows from top to bottom at a fixed line height and can record HitBoxes
 * that map rectangles to hit indices. list_pages splits the rows into pages and repeats the axis
 * row on each. CListDatView keeps the content, rows and boxes; its ListPage child paints through
 * paint_page and asks tooltip_at, which looks up the boxes from the last paint.
 */
#include "views/list_view.h"

#include <QBuffer>
#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QImage>
#include <QPainterPath>
#include <QPdfWriter>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "analysis/orbs.h"
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "views/qt_text.h"

namespace views {
namespace {

using analysis::kHouseTarget;
using analysis::kSignTarget;

// Only casts; callers that need it check the bounds first, as hit_tooltip does.
std::size_t at(int k) {
  return static_cast<std::size_t>(k);
}

// The first n characters of the body's name, e.g. its first four letters for the labels.
QString body_short(int body, int n) {
  return to_qstring(astro::body_names[at(body)]).left(n);
}

// "Satu Kon Sonn", "Jupi  10. Feld", "Sonn  in Stier".
QString pair_label(int moving, int target, int aspect, bool progression) {
  // The body prefix is padded to 5 columns so that labels of all rows line up.
  QString s = body_short(moving, 4).leftJustified(5);
  if (target >= kSignTarget)
    return s + QStringLiteral("in ") + to_qstring(analysis::target_name(target));
  // The house number is target minus kHouseTarget, zero-padded: kHouseTarget + 3 gives "03. Feld".
  // Only progressions put "in " in front.
  if (target >= kHouseTarget)
    return s + (progression ? QStringLiteral("in ") : QString()) +
           QStringLiteral("%1. Feld").arg(target - kHouseTarget, 2, 10, QLatin1Char('0'));
  // The aspect abbreviation is cut to 3 characters and padded to 4, and the target name is cut to
  // 4.
  return s + to_qstring(analysis::aspects[at(aspect)].abbrev).left(3).leftJustified(4) +
         to_qstring(analysis::target_name(target)).left(4);
}

QString pair_name(int moving, int target, int aspect) {
  QString s = to_qstring(astro::body_names[at(moving)]) + QLatin1Char(' ');
  // Targets at or above kHouseTarget are named without an aspect word.
  if (target >= kHouseTarget) return s + to_qstring(analysis::target_name(target));
  return s + to_qstring(analysis::aspects[at(aspect)].name) + QLatin1Char(' ') +
         to_qstring(analysis::target_name(target));
}

// Day and clock time to the minute, in UT.
QString moment_text(double jd, bool gregorian) {
  // Rounds to the whole minute (1440 a day) first, so 12:29:40 shows as 12:30. The 1e-7 and 1e-6
  // nudges keep a value that should be exact, such as 30 minutes computed as 29.9999, from
  // flooring one minute low.
  const double minute = std::round(jd * 1440.0) / 1440.0;
  const astro::CalendarDate d = astro::calendar_from_jd(minute + 1e-7, gregorian);
  const int total = static_cast<int>(std::floor(d.hours * 60.0 + 1e-6));
  return QStringLiteral("%1.%2.%3 %4:%5 UT")
      .arg(d.day, 2, 10, QLatin1Char('0'))
      .arg(d.month, 2, 10, QLatin1Char('0'))
      .arg(d.year, 4, 10, QLatin1Char('0'))
      .arg(total / 60, 2, 10, QLatin1Char('0'))
      .arg(total % 60, 2, 10, QLatin1Char('0'));
}

QString day_text(double jd, bool gregorian) {
  const astro::CalendarDate d = astro::calendar_from_jd(jd, gregorian);
  return to_qstring(analysis::list_date(d.day, d.month, d.year));
}

QString entry_text(const ListContent& c, int k) {
  if (c.transit()) return to_qstring(analysis::transit_entry(c.transits[at(k)]));
  return to_qstring(analysis::progression_entry(c.progressions[at(k)]));
}

// Progression entries carry tabs: each part from its own stop, counted in characters.
void draw_entry(QPainter& p, const QString& text, double x, double y, double line, double char_w) {
  const QStringList parts = text.split(QLatin1Char('\t'));
  double stop = x;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    p.drawText(QRectF(stop, y, 60 * char_w, line), Qt::AlignLeft | Qt::AlignVCenter, parts[i]);
    stop = x + char_w * (i == 0 ? 10.0 : 10.0 + 5.0 * static_cast<double>(i));
  }
}

struct AxisTick {
  double jd;
  QString label;  // empty: a tick without label
};

// Month ticks of a transit list, year ticks otherwise; labels on every `step`-th tick.
std::vector<AxisTick> axis_ticks(const ListContent& c, const TimeAxis& a, double width,
                                 double char_w) {
  std::vector<AxisTick> out;
  if (c.transit()) {
    // Labels on every step-th month, so that a label gets about 7 characters: a width of 700 over
    // 24 months gives 29.2 per month, and with a character width of 8, 56 / 29.2 rounds up to a
    // step of 2. The tick at i == months closes the axis without a label.
    const int months = std::max(1, c.months);
    const double per = width / months;
    const int step = std::max(1, static_cast<int>(std::ceil(7.0 * char_w / per)));
    for (int i = 0; i <= months; ++i) {
      const int m0 = c.start_month - 1 + i;
      // m0 counts months from January of start_year: start month 11 with i = 3 gives m0 = 13,
      // which is February of the next year.
      const int month = m0 % 12 + 1, year = c.start_year + m0 / 12;
      QString label;
      if (i < months && i % step == 0)
        label = to_qstring(analysis::month_names[at(month - 1)]).left(3) +
                QStringLiteral(" %1").arg(((year % 100) + 100) % 100, 2, 10, QLatin1Char('0'));
      out.push_back({astro::julian_day(month, 1, year, 0.0, c.gregorian), label});
    }
    return out;
  }
  const astro::CalendarDate d0 = astro::calendar_from_jd(a.from, c.gregorian);
  const astro::CalendarDate d1 = astro::calendar_from_jd(a.to, c.gregorian);
  // Uses the first step of 1, 2, 5, 10, 20 or 50 years whose label spacing reaches 6 character
  // widths, and 50 if none does. At 10 per year and a character width of 8, a step of 5 gives 50 ≥
  // 48.
  const int years = std::max(1, d1.year - d0.year);
  const double per = width / years;
  int step = 1;
  for (int s : {1, 2, 5, 10, 20, 50}) {
    step = s;
    if (per * s >= 6.0 * char_w) break;
  }
  // A tick on each first of January from the first to the last year; the last year's tick gets no
  // label.
  for (int y = d0.year; y <= d1.year; ++y)
    out.push_back({astro::julian_day(1, 1, y, 0.0, c.gregorian),
                   (y % step == 0 && y < d1.year) ? QString::number(y) : QString()});
  return out;
}

// Width in characters of the label column left of the bars; the time axis starts after it.
constexpr double kLabelChars = 19.0;

ListRow make_row(ListRow::Kind kind, QString text = {}) {
  ListRow r;
  r.kind = kind;
  r.text = std::move(text);
  return r;
}

}  // namespace

TimeAxis list_axis(const ListContent& c) {
  TimeAxis a;
  if (c.transit()) {
    // From the first of the start month to the first of the month after the last listed one. Start
    // month 11 with 3 months gives last = 13, so November to January is covered and the axis ends
    // on 1 February of the next year.
    const int last = c.start_month - 1 + std::max(1, c.months);
    a.from = astro::julian_day(c.start_month, 1, c.start_year, 0.0, c.gregorian);
    a.to = astro::julian_day(last % 12 + 1, 1, c.start_year + last / 12, 0.0, c.gregorian);
    return a;
  }
  if (c.kind == analysis::list_kind::Sonnenbogen || c.kind == analysis::list_kind::Sekundaer) {
    // These two kinds span whole years from first_year, and at least one year.
    a.from = astro::julian_day(1, 1, c.first_year, 0.0, c.gregorian);
    a.to = astro::julian_day(1, 1, c.first_year + std::max(1, c.years), 0.0, c.gregorian);
    return a;
  }
  // Age point and rhythm: whole years around their hits.
  if (c.progressions.empty()) {
    // With no hits, a fixed span of 365.25 days keeps the axis at a nonzero length.
    a.from = 2451545.0;
    a.to = a.from + 365.25;
    return a;
  }
  double lo = c.progressions.front().jd, hi = lo;
  for (const auto& h : c.progressions) {
    lo = std::min(lo, h.jd);
    hi = std::max(hi, h.jd);
  }
  const int y0 = astro::calendar_from_jd(lo, c.gregorian).year;
  // One past the year of the last hit, so the span ends on a year boundary after every hit.
  const int y1 = astro::calendar_from_jd(hi, c.gregorian).year + 1;
  a.from = astro::julian_day(1, 1, y0, 0.0, c.gregorian);
  a.to = astro::julian_day(1, 1, y1, 0.0, c.gregorian);
  return a;
}

std::vector<ListRow> list_rows(const ListContent& c) {
  std::vector<ListRow> rows;
  for (const std::string& h : c.headings) rows.push_back(make_row(ListRow::Heading, to_qstring(h)));
  rows.push_back(make_row(ListRow::Blank));
  const std::size_t n = c.transit() ? c.transits.size() : c.progressions.size();
  if (c.graphic()) {
    rows.push_back(make_row(ListRow::Axis));
    // One row per moving body, target and aspect, in that order; a caption per moving body.
    std::map<std::tuple<int, int, int>, std::vector<int>> pairs;
    for (std::size_t k = 0; k < n; ++k) {
      int m = 0, t = 0, a = 0;
      if (c.transit()) {
        const auto& h = c.transits[k];
        // Fixed transits get no bar.
        if (h.fixed) continue;
        std::tie(m, t, a) = std::tuple(h.moving, h.target, h.aspect);
      } else {
        const auto& h = c.progressions[k];
        std::tie(m, t, a) = std::tuple(h.moving, h.target, h.aspect);
      }
      pairs[{m, t, a}].push_back(static_cast<int>(k));
    }
    // The age point and the rhythm move from the Asc: their rows name the point itself.
    const bool age_point = c.kind == analysis::list_kind::Alterspunkt1 ||
                           c.kind == analysis::list_kind::Alterspunkt2 ||
                           c.kind == analysis::list_kind::Rhythmus;
    // The starting value of -1 makes the first pair open a group.
    int moving = -1;
    for (auto& [key, hits] : pairs) {
      const auto [m, t, a] = key;
      if (m != moving) {
        rows.push_back(make_row(ListRow::Group, age_point
                                                    ? to_qstring(analysis::list_kind_name(c.kind))
                                                    : to_qstring(astro::body_names[at(m)])));
        moving = m;
      }
      QString label = pair_label(m, t, a, !c.transit());
      // Replaces the 5-column body prefix with "AP" padded to the same width, so the columns still
      // line up.
      if (age_point) label.replace(0, 5, QStringLiteral("AP   "));
      ListRow r = make_row(ListRow::Bars, label);
      // The hit list is moved out of the map, which is not used again.
      r.hits = std::move(hits);
      rows.push_back(std::move(r));
    }
    return rows;
  }
  const std::vector<analysis::ListGroup> groups =
      c.transit() ? analysis::transit_groups(c.transits, c.display)
                  : analysis::progression_groups(c.progressions, c.kind, c.display);
  for (const analysis::ListGroup& g : groups) {
    rows.push_back(make_row(ListRow::Group, to_qstring(g.name)));
    // Entries go two to a row, left and right; with an odd count the last row has no right entry
    // set.
    for (std::size_t k = g.first; k < g.first + g.count; k += 2) {
      ListRow r = make_row(ListRow::Entries);
      r.left = static_cast<int>(k);
      if (k + 1 < g.first + g.count) r.right = static_cast<int>(k + 1);
      rows.push_back(std::move(r));
    }
    rows.push_back(make_row(ListRow::Blank));
  }
  return rows;
}

QString hit_tooltip(const ListContent& c, int k) {
  // An index of -1 (as from hit_at when nothing is under the point) or one past the end gives no
  // tooltip.
  if (k < 0) return {};
  if (c.transit()) {
    if (at(k) >= c.transits.size()) return {};
    const analysis::TransitHit& h = c.transits[at(k)];
    return pair_name(h.moving, h.target, h.aspect) + QStringLiteral("\nexakt: ") +
           moment_text(h.exact_jd, c.gregorian) + QStringLiteral("\nim Orbis: ") +
           day_text(h.entry_jd + 1.0, c.gregorian) + QStringLiteral(" bis ") +
           day_text(h.exit_jd, c.gregorian) + QStringLiteral("\n") +
           to_qstring(analysis::motion_names[at(std::clamp(h.motion, 0, 3))]);
  }
  if (at(k) >= c.progressions.size()) return {};
  const analysis::ProgressionHit& h = c.progressions[at(k)];
  return pair_name(h.moving, h.target, h.aspect) + QStringLiteral("\nexakt: ") +
         QStringLiteral("%1.%2.%3")
             .arg(h.day, 2, 10, QLatin1Char('0'))
             .arg(h.month, 2, 10, QLatin1Char('0'))
             .arg(h.year, 4, 10, QLatin1Char('0'));
}

void paint_rows(QPainter& p, const ListContent& c, const std::vector<ListRow>& rows,
                const std::vector<int>& which, const QRectF& area, double line,
                std::vector<HitBox>* out) {
  const QFont base = p.font();
  QFont bold = base;
  bold.setBold(true);
  // Character width from 'M'. The axis runs from 19 characters right of the left edge to one
  // character before the right edge.
  const double char_w = QFontMetricsF(base).horizontalAdvance(QLatin1Char('M'));
  const TimeAxis axis = list_axis(c);
  const double tl = area.left() + kLabelChars * char_w, tr = area.right() - char_w;
  const std::vector<AxisTick> ticks =
      c.graphic() ? axis_ticks(c, axis, tr - tl, char_w) : std::vector<AxisTick>{};
  // Pen widths follow the line height, with 1 as the least: a line of 36 gives an ink width of 2
  // and a grid width of 1.2.
  const QPen ink(Qt::black, std::max(1.0, line / 18.0));
  const QPen grid(QColor(190, 190, 190), std::max(1.0, line / 30.0));
  double y = area.top();
  bool odd = false;
  // which holds indices into rows; every listed row takes one line, blank ones included.
  for (int i : which) {
    const ListRow& r = rows[at(i)];
    const QRectF cell(area.left(), y, area.width(), line);
    switch (r.kind) {
      case ListRow::Heading:
        // Only the very first row of the list gets a bold heading.
        p.setFont(i == 0 ? bold : base);
        p.setPen(Qt::black);
        p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, r.text);
        break;
      case ListRow::Group:
        p.setFont(bold);
        p.setPen(Qt::black);
        p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, r.text);
        // The shading starts over, so each group's first bar row is unshaded.
        odd = false;
        break;
      case ListRow::Entries: {
        p.setFont(base);
        p.setPen(Qt::black);
        const double half = area.width() / 2.0;
        for (int side = 0; side < 2; ++side) {
          const int k = side == 0 ? r.left : r.right;
          if (k < 0) continue;
          const double x = area.left() + side * half;
          draw_entry(p, entry_text(c, k), x, y, line, char_w);
          // The box for tooltips covers the entry's half of the row.
          if (out) out->push_back({QRectF(x, y, half, line), k});
        }
        break;
      }
      case ListRow::Axis: {
        p.setFont(base);
        p.setPen(ink);
        // The axis line lies on the bottom of its row, with the ticks rising 0.4 of a line from
        // it.
        p.drawLine(QPointF(tl, y + line), QPointF(tr, y + line));
        for (const AxisTick& t : ticks) {
          const double x = axis.x(t.jd, tl, tr);
          p.drawLine(QPointF(x, y + line * 0.6), QPointF(x, y + line));
          if (!t.label.isEmpty())
            p.drawText(QRectF(x + char_w * 0.2, y, 8 * char_w, line * 0.8),
                       Qt::AlignLeft | Qt::AlignVCenter, t.label);
        }
        break;
      }
      case ListRow::Bars: {
        // Every second bar row of a group is shaded.
        if (odd) p.fillRect(cell, QColor(242, 242, 242));
        odd = !odd;
        p.setPen(grid);
        for (const AxisTick& t : ticks) {
          const double x = axis.x(t.jd, tl, tr);
          p.drawLine(QPointF(x, y), QPointF(x, y + line));
        }
        p.setFont(base);
        p.setPen(Qt::black);
        p.drawText(QRectF(area.left(), y, tl - area.left(), line), Qt::AlignLeft | Qt::AlignVCenter,
                   r.text);
        p.save();
        // The clip cuts off bars that reach beyond the axis; save and restore undo it for the next
        // row.
        p.setClipRect(QRectF(tl, y, tr - tl, line));
        for (int k : r.hits) {
          if (c.transit()) {
            const analysis::TransitHit& h = c.transits[at(k)];
            // The pass from the first day in the orb to the last, the exact moment as a mark.
            const double x0 = axis.x(h.entry_jd + 0.5, tl, tr);
            // A bar is at least 2 units wide, so a short pass stays visible.
            const double x1 = std::max(axis.x(h.exit_jd + 0.5, tl, tr), x0 + 2.0);
            const QRectF bar(x0, y + line * 0.25, x1 - x0, line * 0.5);
            // Motion 0 is solid blue, 1 hatched red, 2 dotted blue and 3 dotted red.
            const bool retro = h.motion == 1 || h.motion == 3;
            QBrush fill(
                retro ? QColor(200, 40, 40) : QColor(30, 70, 170),
                h.motion >= 2 ? Qt::Dense4Pattern : (retro ? Qt::BDiagPattern : Qt::SolidPattern));
            p.setPen(QPen(retro ? QColor(200, 40, 40) : QColor(30, 70, 170), ink.widthF()));
            p.setBrush(fill);
            p.drawRect(bar);
            const double xe = axis.x(h.exact_jd, tl, tr);
            p.setPen(QPen(Qt::black, ink.widthF() * 2.0));
            p.drawLine(QPointF(xe, y + line * 0.08), QPointF(xe, y + line * 0.92));
            // The box reaches 2 units past each end of the bar, so a thin bar can still be hit.
            if (out) out->push_back({QRectF(x0 - 2.0, y, x1 - x0 + 4.0, line), k});
          } else {
            const analysis::ProgressionHit& h = c.progressions[at(k)];
            // A diamond with a half diagonal of 0.3 of a line centred on the hit day; its box is
            // one unit wider on each side.
            const double x = axis.x(h.jd, tl, tr), s = line * 0.3;
            QPainterPath d;
            d.moveTo(x, y + line / 2 - s);
            d.lineTo(x + s, y + line / 2);
            d.lineTo(x, y + line / 2 + s);
            d.lineTo(x - s, y + line / 2);
            d.closeSubpath();
            p.fillPath(d, QColor(30, 70, 170));
            if (out) out->push_back({QRectF(x - s - 1.0, y, 2 * s + 2.0, line), k});
          }
        }
        p.restore();
        p.setBrush(Qt::NoBrush);
        break;
      }
      case ListRow::Blank:
        break;
    }
    y += line;
  }
  p.setFont(base);
}

std::vector<std::vector<int>> list_pages(const ListContent& c, const std::vector<ListRow>& rows,
                                         int per_page) {
  std::vector<std::vector<int>> pages;
  // A page holds at least 3 rows. axis ends as the index of the last axis row, or -1 in a text
  // list.
  per_page = std::max(per_page, 3);
  int axis = -1;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].kind == ListRow::Axis) axis = static_cast<int>(i);
  std::vector<int> page;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (static_cast<int>(page.size()) >= per_page) {
      pages.push_back(std::move(page));
      page.clear();
      // After the first page of a graphic list, each new page starts with the axis row again, and
      // that row counts towards per_page.
      if (c.graphic() && axis >= 0 && static_cast<int>(i) > axis) page.push_back(axis);
    }
    // No page begins with an empty line.
    if (page.empty() && rows[i].kind == ListRow::Blank) continue;
    page.push_back(static_cast<int>(i));
  }
  if (!page.empty()) pages.push_back(std::move(page));
  return pages;
}

bool list_print(QPagedPaintDevice& device, const ListContent& c, int lines,
                const QString& font_family) {
  QPainter p;
  if (!p.begin(&device)) return false;
  const double w = device.width(), h = device.height();
  // The page height is split into at least 10 lines; the last line holds the page footer, so each
  // page gets one row fewer. The font is 72 % of a line high.
  const double line = h / std::max(lines, 10);
  QFont f(font_family);
  f.setStyleHint(QFont::TypeWriter);
  f.setPixelSize(std::max(1, static_cast<int>(line * 0.72)));
  p.setFont(f);
  const std::vector<ListRow> rows = list_rows(c);
  const std::vector<std::vector<int>> pages = list_pages(c, rows, std::max(lines, 10) - 1);
  for (std::size_t k = 0; k < pages.size(); ++k) {
    // Stops with false when the device cannot start another page.
    if (k > 0 && !device.newPage()) return false;
    paint_rows(p, c, rows, pages[k], QRectF(0, 0, w, h - line), line);
    p.drawText(QRectF(0, h - line, w, line), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Seite %1 von %2").arg(k + 1).arg(pages.size()));
  }
  // The result of ending the painter is the result of the whole print.
  return p.end();
}

bool list_pdf(const ListContent& c, int lines, QByteArray& out) {
  out.clear();
  QBuffer buffer(&out);
  if (!buffer.open(QIODevice::WriteOnly)) return false;
  QPdfWriter pdf(&buffer);
  // A4 at 300 dpi with 15 mm margins; the device's width and height are then the printable area in
  // dots.
  pdf.setResolution(300);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  pdf.setTitle(to_qstring(analysis::list_kind_name(c.kind)));
  pdf.setCreator(QStringLiteral("Vireon Tarvic"));
  // Output that stays empty also counts as a failure.
  return list_print(pdf, c, lines) && !out.isEmpty();
}

bool list_png(const ListContent& c, int width, QByteArray& out) {
  out.clear();
  const std::vector<ListRow> rows = list_rows(c);
  QFont f(QStringLiteral("DejaVu Sans Mono"));
  f.setStyleHint(QFont::TypeWriter);
  f.setPixelSize(13);
  // Line height is 1.25 font heights rounded up, and the image is tall enough for all rows plus 12
  // units of margin above and below, and at least 320 by 100.
  const double line = std::ceil(QFontMetricsF(f).height() * 1.25);
  const int height = static_cast<int>(2 * 12.0 + line * static_cast<double>(rows.size()));
  QImage img(std::max(width, 320), std::max(height, 100), QImage::Format_RGB32);
  if (img.isNull()) return false;
  img.fill(Qt::white);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(f);
    std::vector<int> all(rows.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    paint_rows(p, c, rows, all, QRectF(12, 12, img.width() - 24, img.height() - 24), line);
  }
  QBuffer buffer(&out);
  return buffer.open(QIODevice::WriteOnly) && img.save(&buffer, "PNG");
}

namespace {

// The drawing surface in the scroll area: it paints through its owner and asks it for tooltips.
class ListPage : public QWidget {
 public:
  explicit ListPage(CListDatView* owner) : owner_(owner) {
    // Opaque, because paint_page fills the whole page with white itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    owner_->paint_page(p);
  }
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip) {
      auto* he = static_cast<QHelpEvent*>(e);
      const QString tip = owner_->tooltip_at(he->pos());
      if (tip.isEmpty())
        QToolTip::hideText();
      else
        QToolTip::showText(he->globalPos(), tip, this);
      // The tooltip event is consumed whether a tip is shown or not.
      return true;
    }
    return QWidget::event(e);
  }

 private:
  CListDatView* owner_;
};

constexpr double kMargin = 12.0;

}  // namespace

CListDatView::CListDatView(QWidget* parent) : QScrollArea(parent) {
  QFont f(QStringLiteral("DejaVu Sans Mono"));
  f.setStyleHint(QFont::TypeWriter);
  f.setPointSize(10);
  setFont(f);
  setWidget(new ListPage(this));
  // The page is not resized with the viewport; fit_page sets its size.
  setWidgetResizable(false);
  fit_page();
}

void CListDatView::set_content(ListContent c) {
  content_ = std::move(c);
  message_.clear();
  rows_ = list_rows(content_);
  // The old boxes name indices of the previous content; new ones are made at the next paint.
  boxes_.clear();
  fit_page();
  widget()->update();
}

void CListDatView::set_message(const QString& text) {
  message_ = text;
  // A message replaces the content, and paint_page then shows only the message.
  content_ = {};
  rows_.clear();
  boxes_.clear();
  fit_page();
  widget()->update();
}

double CListDatView::line_height() const {
  return std::ceil(QFontMetricsF(font()).height() * 1.25);
}

void CListDatView::fit_page() {
  const int w = std::max(viewport()->width(), 640);
  // Margins plus one line per row: 40 rows at a line of 20 give 24 + 800 = 824, and the page is
  // never lower than the viewport or narrower than 640.
  const int h = static_cast<int>(2 * kMargin + line_height() * static_cast<double>(rows_.size()));
  widget()->resize(w, std::max(h, viewport()->height()));
}

void CListDatView::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  fit_page();
}

void CListDatView::paint_page(QPainter& p) {
  const QRectF page(QPointF(0, 0), QSizeF(widget()->size()));
  p.fillRect(page, Qt::white);
  p.setFont(font());
  if (!message_.isEmpty()) {
    p.setPen(Qt::black);
    p.drawText(page.adjusted(kMargin, kMargin, -kMargin, -kMargin),
               Qt::AlignCenter | Qt::TextWordWrap, message_);
    // With a message there are no boxes, so every tooltip is empty.
    boxes_.clear();
    return;
  }
  std::vector<int> all(rows_.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  // The boxes are rebuilt on every paint, so they always match what is shown.
  boxes_.clear();
  paint_rows(p, content_, rows_, all, page.adjusted(kMargin, kMargin, -kMargin, -kMargin),
             line_height(), &boxes_);
}

int CListDatView::hit_at(QPointF page_point) const {
  // When rows exist but nothing has been painted yet, paint_page runs on a throwaway image just to
  // fill boxes_. The const_cast is needed because paint_page changes boxes_.
  if (boxes_.empty() && !rows_.empty()) {
    // Not painted yet: lay the boxes out on an image of the page's size.
    QImage img(widget()->size(), QImage::Format_RGB32);
    QPainter p(&img);
    const_cast<CListDatView*>(this)->paint_page(p);
  }
  for (const HitBox& b : boxes_)
    if (b.rect.contains(page_point)) return b.hit;
  return -1;
}

QString CListDatView::tooltip_at(QPointF page_point) const {
  return hit_tooltip(content_, hit_at(page_point));
}

}  // namespace views
