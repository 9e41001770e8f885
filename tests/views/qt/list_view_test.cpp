// The list view on the offscreen platform: the rows of a fixed list in their groups, the exact
// moment as tool tip, the graphic overview with one row per pair and its passes, the print.
#include "views/list_view.h"

#include <QApplication>
#include <QTest>
#include <cmath>

#include "astro/calendar.h"

using analysis::TransitHit;
using views::ListContent;
using views::ListRow;

namespace {

double jd(int d, int m, int y, double hours = 12.0) {
  return astro::julian_day(m, d, y, hours, true);
}

// A pass of `moving` over `target`: entry, exact day and exit as days of 2025.
TransitHit pass(int moving, int target, int aspect, int motion, int em, int ed, int xm, int xd,
                int om, int od, double exact_hours) {
  TransitHit h;
  h.moving = moving;
  h.target = target;
  h.aspect = aspect;
  h.motion = motion;
  h.entry_jd = jd(ed, em, 2025);
  h.exact_day_jd = jd(xd, xm, 2025);
  h.exact_jd = jd(xd, xm, 2025, exact_hours);
  h.exit_jd = jd(od, om, 2025);
  h.day = xd;
  h.month = xm;
  h.year = 2025;
  return h;
}

// Saturn over the Sonne three times (direct, retrograde, direct), Jupiter square the Mond,
// Mars over the 10th house.
ListContent fixed_list(int display) {
  ListContent c;
  c.kind = analysis::list_kind::Transit;
  c.display = display;
  c.start_month = 1;
  c.start_year = 2025;
  c.months = 12;
  c.headings = {"Transit - Liste für Radix Erika Muster", "* 15.05.1970"};
  c.transits = {
      pass(6, 0, 0, 0, 2, 20, 3, 15, 4, 10, 14.0 + 37.0 / 60.0),
      pass(5, 1, 3, 0, 3, 1, 3, 20, 4, 5, 3.5),
      pass(4, 40, 0, 0, 5, 2, 5, 4, 5, 6, 8.0),
      pass(6, 0, 0, 1, 7, 1, 8, 10, 9, 20, 22.0),
      pass(6, 0, 0, 0, 11, 1, 11, 28, 12, 20, 1.0),
  };
  analysis::sort_transits(c.transits, display);
  return c;
}

int hit_of(const ListContent& c, int moving, int month) {
  for (std::size_t k = 0; k < c.transits.size(); ++k)
    if (c.transits[k].moving == moving && c.transits[k].month == month) return static_cast<int>(k);
  return -1;
}

int ink(const QImage& img, QRect r, bool red_only = false) {
  int n = 0;
  r = r.intersected(img.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor q = img.pixelColor(x, y);
      if (red_only ? (q.red() > 150 && q.green() < 100) : q.lightness() < 160) ++n;
    }
  return n;
}

}  // namespace

class ListViewTest : public QObject {
  Q_OBJECT

 private slots:
  // Every hit once, in its group, two per line; the groups are those of the order.
  void tabular_rows_data() {
    QTest::addColumn<int>("display");
    QTest::addColumn<QStringList>("groups");
    QTest::newRow("by date") << 0
                             << QStringList{"März 2025", "Mai 2025", "August 2025",
                                            "November 2025"};
    QTest::newRow("by moving") << 1 << QStringList{"Mars", "Jupiter", "Saturn"};
  }
  void tabular_rows() {
    QFETCH(int, display);
    QFETCH(QStringList, groups);
    views::CListDatView view;
    view.resize(900, 500);
    view.set_content(fixed_list(display));
    QStringList seen_groups;
    std::vector<int> seen(view.content().transits.size(), 0);
    for (const ListRow& r : view.rows()) {
      if (r.kind == ListRow::Group) seen_groups << r.text;
      if (r.kind != ListRow::Entries) continue;
      QVERIFY(r.left >= 0);
      ++seen[static_cast<std::size_t>(r.left)];
      if (r.right >= 0) ++seen[static_cast<std::size_t>(r.right)];
    }
    QCOMPARE(seen_groups, groups);
    for (int n : seen) QCOMPARE(n, 1);
    QCOMPARE(view.rows().front().text, QStringLiteral("Transit - Liste für Radix Erika Muster"));
  }

  // The tool tip over an entry and over a bar names the exact moment to the minute.
  void tooltip_has_exact_moment_data() {
    QTest::addColumn<int>("display");
    QTest::newRow("table") << 0;
    QTest::newRow("graphic") << 3;
  }
  void tooltip_has_exact_moment() {
    QFETCH(int, display);
    views::CListDatView view;
    view.resize(1000, 700);
    view.set_content(fixed_list(display));
    const int saturn_march = hit_of(view.content(), 6, 3);
    QImage img(view.widget()->size(), QImage::Format_RGB32);
    QPainter p(&img);
    view.paint_page(p);
    p.end();
    QPointF at(-1, -1);
    for (int y = 0; y < img.height() && at.x() < 0; y += 2)
      for (int x = 0; x < img.width(); x += 2)
        if (view.hit_at(QPointF(x, y)) == saturn_march) {
          at = QPointF(x, y);
          break;
        }
    QVERIFY(at.x() >= 0);
    const QString tip = view.tooltip_at(at);
    QVERIFY2(tip.contains(QStringLiteral("exakt: 15.03.2025 14:37 UT")), qPrintable(tip));
    QVERIFY(tip.contains(QStringLiteral("Saturn Konjunktion Sonne")));
    QVERIFY(tip.contains(QStringLiteral("im Orbis: 21.02.25 bis 10.04.25")));
    QVERIFY(view.tooltip_at(QPointF(1, 1)).isEmpty());
  }

  // One row per pair; Saturn's three passes in one row, each drawn from entry to exit with the
  // retrograde one red and the gaps between them empty.
  void graphic_rows_and_passes() {
    const ListContent c = fixed_list(analysis::graphic);
    const std::vector<ListRow> rows = views::list_rows(c);
    int bars = 0, saturn = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].kind != ListRow::Bars) continue;
      ++bars;
      if (rows[i].text.startsWith(QStringLiteral("Satu"))) saturn = static_cast<int>(i);
    }
    QCOMPARE(bars, 3);
    QVERIFY(saturn >= 0);
    QCOMPARE(rows[static_cast<std::size_t>(saturn)].hits.size(), std::size_t{3});
    QCOMPARE(rows[static_cast<std::size_t>(saturn)].text, QStringLiteral("Satu Con Sonn"));

    const int W = 1200, line = 20;
    QImage img(W, line * static_cast<int>(rows.size()), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(12);
    p.setFont(f);
    std::vector<int> all(rows.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    std::vector<views::HitBox> boxes;
    views::paint_rows(p, c, rows, all, QRectF(0, 0, W, img.height()), line, &boxes);
    p.end();
    const views::TimeAxis axis = views::list_axis(c);
    const double tl = 19.0 * QFontMetricsF(f).horizontalAdvance(QLatin1Char('M'));
    const double tr = W - QFontMetricsF(f).horizontalAdvance(QLatin1Char('M'));
    const int y = saturn * line;
    auto x = [&](int d, int m) { return static_cast<int>(axis.x(jd(d, m, 2025), tl, tr)); };
    auto strip = [&](int x0, int x1) { return QRect(x0, y + line / 2 - 2, x1 - x0, 4); };
    QVERIFY(ink(img, strip(x(25, 2), x(5, 4))) > 0);        // direct pass
    QCOMPARE(ink(img, strip(x(20, 4), x(25, 6))), 0);       // nothing between the passes
    QVERIFY(ink(img, strip(x(5, 7), x(15, 9)), true) > 0);  // retrograde pass in red
    QCOMPARE(ink(img, strip(x(25, 2), x(5, 4)), true), 0);  // the direct one is not
    QVERIFY(ink(img, strip(x(5, 11), x(15, 12))) > 0);      // third pass
    // The exact moment's mark: dark above and below the bar.
    const int xe = static_cast<int>(std::lround(
        axis.x(c.transits[static_cast<std::size_t>(hit_of(c, 6, 3))].exact_jd, tl, tr)));
    QVERIFY(ink(img, QRect(xe - 2, y + 2, 5, 3)) > 0);
  }

  // The print: A4 pages with the lines the setting asks; the graphic overview repeats its axis.
  void print_to_pdf() {
    ListContent c = fixed_list(analysis::by_date);
    for (int k = 0; k < 300; ++k) {
      TransitHit h = c.transits[static_cast<std::size_t>(k % 5)];
      h.month = 1 + k % 12;
      c.transits.push_back(h);
    }
    analysis::sort_transits(c.transits, c.display);
    QByteArray pdf;
    QVERIFY(views::list_pdf(c, 60, pdf));
    QVERIFY(pdf.startsWith("%PDF"));
    const qsizetype pages =
        pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page>");
    const std::vector<ListRow> rows = views::list_rows(c);
    const auto layout = views::list_pages(c, rows, 59);
    QVERIFY(layout.size() >= 3);
    QCOMPARE(pages, static_cast<qsizetype>(layout.size()));

    c.display = analysis::graphic;
    const std::vector<ListRow> g = views::list_rows(c);
    const auto gp = views::list_pages(c, g, 4);
    QVERIFY(gp.size() >= 2);
    for (std::size_t k = 1; k < gp.size(); ++k)
      QCOMPARE(g[static_cast<std::size_t>(gp[k].front())].kind, ListRow::Axis);
  }

  // Age-point rows name the point, not the Asc it is coded with; the axis covers the hits.
  void age_point_graphic() {
    ListContent c;
    c.kind = analysis::list_kind::Alterspunkt1;
    c.display = analysis::graphic;
    for (int y : {1975, 2010, 2041}) {
      analysis::ProgressionHit h;
      h.moving = 23;
      h.target = y == 2010 ? 0 : 4;
      h.jd = jd(1, 6, y);
      h.day = 1;
      h.month = 6;
      h.year = y;
      c.progressions.push_back(h);
    }
    const std::vector<ListRow> rows = views::list_rows(c);
    QStringList labels;
    for (const ListRow& r : rows)
      if (r.kind == ListRow::Bars) labels << r.text;
    QCOMPARE(labels, (QStringList{"AP   Con Sonn", "AP   Con Mars"}));
    const views::TimeAxis a = views::list_axis(c);
    QCOMPARE(a.from, jd(1, 1, 1975, 0.0));
    QCOMPARE(a.to, jd(1, 1, 2042, 0.0));
  }

  void message_instead_of_list() {
    views::CListDatView view;
    view.set_content(fixed_list(0));
    view.set_message(QStringLiteral("Das Horoskop ... nicht mehr gültig!"));
    QVERIFY(view.rows().empty());
    QCOMPARE(view.hit_at(QPointF(20, 40)), -1);
  }
};

QTEST_MAIN(ListViewTest)
#include "list_view_test.moc"
