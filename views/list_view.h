// The list view of a chart window: a computed period list as a table in two columns or as a
// graphic overview on a time axis, with the exact moment of a hit as its tool tip; and its
// print on paged devices.
#pragma once

#include <QByteArray>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRectF>
#include <QScrollArea>
#include <QString>
#include <vector>

#include "analysis/period_lists.h"

namespace views {

// A computed list and what its drawing needs of the settings it was made with.
struct ListContent {
  int kind = analysis::list_kind::Transit;
  int display = analysis::by_date;
  std::vector<std::string> headings;
  std::vector<analysis::TransitHit> transits;
  std::vector<analysis::ProgressionHit> progressions;
  int start_month = 1, start_year = 2000, months = 12;  // transit lists
  int first_year = 2000, years = 10;                    // solar-arc and secondary lists
  bool gregorian = true;                                // the chart's calendar
  bool transit() const { return kind == analysis::list_kind::Transit; }
  bool graphic() const { return display == analysis::graphic; }
};

// One line of the drawn list.
struct ListRow {
  enum Kind { Heading, Group, Entries, Axis, Bars, Blank };
  Kind kind = Blank;
  QString text;               // heading, group name, label of a row of bars
  int left = -1, right = -1;  // Entries: the hits of the two columns
  std::vector<int> hits;      // Bars: the passes of one pair
};

// The lines of the list: headings, then the groups with their entries two per line, or, for the
// graphic overview, the time axis and one row per moving body, target and aspect.
std::vector<ListRow> list_rows(const ListContent& c);

// The span of the time axis as Julian days: the months of a transit list, the years of a
// progression list (age point and rhythm: the years their hits cover).
struct TimeAxis {
  double from = 0.0, to = 1.0;
  double x(double jd, double left, double right) const {
    return left + (jd - from) / (to - from) * (right - left);
  }
};
TimeAxis list_axis(const ListContent& c);

// The text of the tool tip of hit `k`: for transits the exact moment to the minute (UT), the
// daily dates of entry, exact and exit and the motion.
QString hit_tooltip(const ListContent& c, int k);

// Draws the rows `which` of `rows` from the top of `area`, one line of height `line` each.
// Returns for every drawn hit its rectangle (for the tool tips), in hit order of `out`.
struct HitBox {
  QRectF rect;
  int hit = -1;
};
void paint_rows(QPainter& p, const ListContent& c, const std::vector<ListRow>& rows,
                const std::vector<int>& which, const QRectF& area, double line,
                std::vector<HitBox>* out = nullptr);

// The rows of each printed page: `per_page` lines; the graphic overview repeats its time axis on
// every page.
std::vector<std::vector<int>> list_pages(const ListContent& c, const std::vector<ListRow>& rows,
                                         int per_page);

// Prints the list onto `device` with `lines` lines per page (the page layout and font come
// from the device and `font_family`); false when nothing could be drawn.
bool list_print(QPagedPaintDevice& device, const ListContent& c, int lines,
                const QString& font_family = QStringLiteral("DejaVu Sans Mono"));

// The list as A4 PDF pages (margins 15 mm) and as a picture of the screen view; false when
// nothing could be drawn.
bool list_pdf(const ListContent& c, int lines, QByteArray& out);
bool list_png(const ListContent& c, int width, QByteArray& out);

class CListDatView : public QScrollArea {
 public:
  explicit CListDatView(QWidget* parent = nullptr);
  // The list to show; a message instead when `gone` is not empty.
  void set_content(ListContent c);
  void set_message(const QString& text);
  const ListContent& content() const { return content_; }
  const std::vector<ListRow>& rows() const { return rows_; }
  const QString& message() const { return message_; }
  // The hit under a point of the page widget, -1 for none.
  int hit_at(QPointF page_point) const;
  // The tool tip text at a point of the page widget (empty: none).
  QString tooltip_at(QPointF page_point) const;
  double line_height() const;
  void paint_page(QPainter& p);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void fit_page();
  ListContent content_;
  std::vector<ListRow> rows_;
  QString message_;
  std::vector<HitBox> boxes_;
};

}  // namespace views
