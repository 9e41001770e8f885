// The wheel view on the offscreen platform: painting in every mode and size, the view
// commands and the hover display.
#include "views/tarvic_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "analysis/orbs.h"
#include "astro/angles.h"
#include "settings/shipped_settings.h"
#include "views/geometry/layout.h"
#include "views/hover_field.h"

using views::CTarvicView;

class TarvicViewTest : public QObject {
  Q_OBJECT

  chart::horoskop first_, second_;
  storage::bildschirm_para bp_ = storage::shipped_display();
  analysis::orb_tables_t orbs_ = storage::shipped_orb_tables();

  static void fill(chart::horoskop& h, double shift) {
    h.calc_typ = 0;
    h.calc_done = 1;
    h.haus_ok = 1;
    h.Bezeichnung = "Radix ";
    h.daten.Name = "Test";
    for (std::size_t k = 0; k < 25; ++k) h.lon[k] = astro::norm360(17.0 * double(k) + 3.0 + shift);
    h.lon[0] = astro::norm360(10.0 + shift);  // Sonne
    h.lon[1] = astro::norm360(97.0 + shift);  // Mond, square to Sonne
    h.lon[4] = astro::norm360(190.5 + shift);
    for (std::size_t k = 0; k < 14; ++k) h.haus[k] = astro::norm360(30.0 * double(k) + shift);
    h.lon[23] = h.haus[1];
    h.lon[24] = h.haus[10];
  }

  // Title data as an astrologer's chart has it: date, time, a long place name.
  static void describe(chart::horoskop& h, const char* name) {
    h.daten.Name = name;
    h.daten.Datum = "14.03.1960 ";
    h.daten.Zeit = 10.30;
    h.gr_time = 9.30;
    h.sid_time = 21.1234;
    h.daten.geo.Ort = "Garmisch-Partenkirchen";
    h.daten.geo.Land = "D";
  }

  static int ink_in(const QImage& img, QRectF r) {
    int n = 0;
    const QRect q = r.toAlignedRect().intersected(img.rect());
    for (int y = q.top(); y <= q.bottom(); ++y)
      for (int x = q.left(); x <= q.right(); ++x)
        if (qGray(img.pixel(x, y)) < 128) ++n;
    return n;
  }

  // Pixels that differ from the background at the top left corner.
  static int marks(const QImage& img) {
    int n = 0;
    const QRgb back = img.pixel(0, 0);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixel(x, y) != back) ++n;
    return n;
  }

  static int red_in(const QImage& img, QPointF c, double half) {
    int n = 0;
    const QRect box = QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half).toAlignedRect();
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x) {
        if (!img.valid(x, y)) continue;
        const QColor q = img.pixelColor(x, y);  // red, also where smoothed into the white
        if (q.red() > 200 && q.red() - q.green() > 60 && q.red() - q.blue() > 60) ++n;
      }
    return n;
  }

  void setup(CTarvicView& v, CTarvicView::Mode m, QSize size) {
    std::vector<int> sel;
    for (int b = 0; b < 16; ++b) sel.push_back(b);
    sel.push_back(23);
    sel.push_back(24);
    v.set_context(&bp_, &orbs_, sel);
    v.set_charts(&first_, &second_);
    v.set_mode(m);
    v.resize(size);
  }

  static int ink(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); y += 3)
      for (int x = 0; x < img.width(); x += 3)
        if (img.pixel(x, y) != qRgb(255, 255, 255)) ++n;
    return n;
  }

  static void move_to(CTarvicView& v, QPointF p) {
    QMouseEvent e(QEvent::MouseMove, p, v.mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(&v, &e);
  }

 private slots:
  void initTestCase() {
    fill(first_, 0.0);
    fill(second_, 41.0);
  }

  void paints_every_mode_and_size() {
    using M = CTarvicView::Mode;
    for (M m : {M::First, M::Second, M::Inside, M::Side, M::Reversed}) {
      for (QSize s : {QSize(200, 150), QSize(640, 480), QSize(300, 900), QSize(1600, 1200)}) {
        for (int panel : {-1, 0, 3, 4}) {
          CTarvicView v;
          setup(v, m, s);
          v.set_panel(panel);
          const QImage img = v.grab().toImage();
          QVERIFY(v.last_paint().drawn);
          QVERIFY2(
              ink(img) > 20,
              qPrintable(
                  QStringLiteral("mode %1 size %2x%3").arg(int(m)).arg(s.width()).arg(s.height())));
        }
      }
    }
  }

  void high_resolution_fills_the_whole_device() {
    CTarvicView v;
    setup(v, CTarvicView::Mode::Inside, QSize(800, 600));
    QImage img(1600, 1200, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(2.0);
    img.fill(Qt::white);
    v.render(&img);
    QVERIFY(v.last_paint().drawn);
    // Places stay in widget units, the wheel covers the full device (not its top-left quarter).
    QVERIFY(v.last_paint().places_a[25].x() < 800 && v.last_paint().places_a[25].y() < 600);
    QVERIFY(ink(img.copy(800, 600, 800, 600)) > 20);
  }

  void paints_nothing_without_charts_or_settings() {
    CTarvicView v;
    v.resize(400, 300);
    v.grab();
    QVERIFY(!v.last_paint().drawn);
    QCOMPARE(v.hit_at(QPointF(200, 150)).index, -1);
    setup(v, CTarvicView::Mode::Inside, QSize(400, 300));
    v.set_charts(&first_, nullptr);
    v.grab();
    QVERIFY(!v.last_paint().drawn);
  }

  void one_chart_turns_panel_7_into_3() {
    CTarvicView v;
    setup(v, CTarvicView::Mode::First, QSize(1000, 700));
    v.set_panel(7);
    QSignalSpy spy(&v, &CTarvicView::panel_changed);
    v.grab();
    QCOMPARE(v.panel(), 3);
    QCOMPARE(spy.count(), 1);
    QVERIFY(v.checked(32858));   // "Aspekte"
    QVERIFY(!v.checked(32865));  // "Halbsummenbaum 2 -> 1"
  }

  void filter_commands_change_the_lines_drawn() {
    CTarvicView v;
    setup(v, CTarvicView::Mode::First, QSize(800, 600));
    v.grab();
    const int all = v.last_paint().aspect_lines;
    QVERIFY(all > 0);
    QVERIFY(v.command(32850));  // "keine Aspekte zeichnen"
    QVERIFY(v.checked(32850));
    v.grab();
    QCOMPARE(v.last_paint().aspect_lines, 0);
    QVERIFY(v.command(32851));  // "nur Hauptwinkel"
    QVERIFY(!v.checked(32850));
    v.grab();
    const int main_only = v.last_paint().aspect_lines;
    QVERIFY(main_only > 0);
    QVERIFY(main_only < all);
    QVERIFY(v.command(32855));  // Q-Winkel replaces the main group
    QVERIFY(v.checked(32855) && !v.checked(32851));
    QVERIFY(v.command(32872));  // "alle Aspekte zeichnen"
    v.grab();
    QCOMPARE(v.last_paint().aspect_lines, all);
    QVERIFY(!v.command(57600));  // not a view command
  }

  void panel_commands_toggle() {
    CTarvicView v;
    QSignalSpy spy(&v, &CTarvicView::panel_changed);
    QVERIFY(v.command(32856));
    QCOMPARE(v.panel(), 0);
    QVERIFY(v.checked(32856));
    QVERIFY(v.command(32858));
    QCOMPARE(v.panel(), 3);
    QVERIFY(v.command(32858));  // again: off
    QCOMPARE(v.panel(), -1);
    QVERIFY(!v.checked(32858));
    QCOMPARE(spy.count(), 3);
    QVERIFY(CTarvicView::is_view_command(32865) && CTarvicView::is_view_command(32872));
    QVERIFY(!CTarvicView::is_view_command(32821));
  }

  void hover_names_the_symbol_and_click_reports_it() {
    CTarvicView v;
    setup(v, CTarvicView::Mode::Inside, QSize(900, 700));
    v.grab();
    const views::PaintResult& r = v.last_paint();
    QSignalSpy status(&v, &CTarvicView::status_text);
    QSignalSpy click(&v, &CTarvicView::symbol_clicked);

    move_to(v, r.places_a[0] + QPointF(1, -1));
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.last().at(0).toString(), QStringLiteral("Sonne 10°00' Widder"));
    move_to(v, r.places_a[0]);  // still on it: nothing new
    QCOMPARE(status.count(), 1);

    QMouseEvent press(QEvent::MouseButtonPress, r.places_a[0], v.mapToGlobal(r.places_a[0]),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&v, &press);
    QCOMPARE(click.count(), 1);
    QCOMPARE(click.last().at(0).toInt(), 0);
    QCOMPARE(click.last().at(1).toInt(), 0);

    move_to(v, r.places_b[1]);  // the outer chart's Mond, 97° + 41°
    QCOMPARE(status.last().at(0).toString(), QStringLiteral("Mond 18°00' Löwe"));
    QCOMPARE(v.hit_at(r.places_b[1]).chart, 1);

    move_to(v, r.places_a[25]);
    QCOMPARE(status.last().at(0).toString(), QStringLiteral("Das Horoskop"));

    move_to(v, QPointF(2, v.height() - 2));  // off every symbol
    QCOMPARE(status.last().at(0).toString(), QString());

    // New charts under a resting pointer: the same index names the new chart's body.
    move_to(v, r.places_a[0]);
    v.set_charts(&second_, &first_);
    v.grab();
    move_to(v, v.last_paint().places_a[0]);
    QCOMPARE(status.last().at(0).toString(), QStringLiteral("Sonne 21°00' Stier"));
  }

  void every_title_line_stays_at_every_window_size() {
    describe(first_, "Erika Muster");
    describe(second_, "Hans Beispiel-Langname");
    using M = CTarvicView::Mode;
    // The wheel's client area in a maximised window (menus, two bars, status line taken
    // off) and the bare window size.
    const struct {
      const char* name;
      QSize window;
    } sizes[] = {{"klein", {800, 600}},
                 {"1280x800", {1280, 800}},
                 {"Full HD", {1920, 1080}},
                 {"2560x1440", {2560, 1440}}};
    for (const auto& sz : sizes) {
      for (QSize view : {sz.window - QSize(4, 130), sz.window}) {
        for (M m : {M::Side, M::Inside}) {
          CTarvicView v;
          setup(v, m, view);
          const QImage img = v.grab().toImage();
          const views::PaintResult& r = v.last_paint();
          const QString where = QStringLiteral("%1 %2x%3 mode %4")
                                    .arg(QLatin1String(sz.name))
                                    .arg(view.width())
                                    .arg(view.height())
                                    .arg(int(m));
          QVERIFY2(r.drawn, qPrintable(where));
          // Both blocks whole: the concentric pair writes them one below the other.
          std::vector<std::string> want =
              views::title_lines(first_, m == M::Side ? "" : "Innen: ", true, false);
          const auto b = views::title_lines(second_, m == M::Side ? "" : "Außen: ", true, false);
          want.insert(want.end(), b.begin(), b.end());
          QCOMPARE(r.titles.size(), want.size());
          for (std::size_t k = 0; k < want.size(); ++k) {
            const auto& line = r.titles[k];
            const QString at = where + QStringLiteral(" line %1").arg(k);
            QCOMPARE(line.text, QString::fromStdString(want[k]));
            QCOMPARE(line.part, m == M::Side ? int(k / 5) : 0);
            // Drawn, readable and inside the view.
            QVERIFY2(ink_in(img, line.rect) > 10, qPrintable(at));
            QVERIFY2(line.rect.height() >= 9.0, qPrintable(at));
            QVERIFY2(QRectF(v.rect()).contains(line.rect), qPrintable(at));
            // Clear of the wheel: the rectangle's point nearest the centre lies outside.
            const QRectF& w = r.wheels[static_cast<std::size_t>(line.part)];
            const QPointF c = w.center();
            const double dx = std::clamp(c.x(), line.rect.left(), line.rect.right()) - c.x();
            const double dy = std::clamp(c.y(), line.rect.top(), line.rect.bottom()) - c.y();
            QVERIFY2(std::hypot(dx, dy) >= w.width() / 2.0, qPrintable(at));
            if (k > 0 && r.titles[k - 1].part == line.part)
              QVERIFY2(line.rect.top() >= r.titles[k - 1].rect.top() + 8.0, qPrintable(at));
          }
          // The right wheel's block stands in the right half.
          if (m == M::Side) QVERIFY(r.titles[5].rect.left() > view.width() / 2);
        }
      }
    }
    // A view too small for any readable block falls back to name and chart alone, as before.
    CTarvicView tiny;
    setup(tiny, M::Side, QSize(420, 210));
    tiny.grab();
    QCOMPARE(tiny.last_paint().titles.size(), std::size_t{4});
    fill(first_, 0.0);
    fill(second_, 41.0);
  }

  void small_clock_runs_in_the_top_right_corner() {
    CTarvicView v;
    setup(v, CTarvicView::Mode::First, QSize(840, 560));
    const double r = 560 / 28.0;
    const QPointF c(840 - r - 1, r + 1);
    QVERIFY(red_in(v.grab().toImage(), c, r + 2) == 0);
    v.set_clock(true, 3, 0);  // hour hand to 3 o'clock, minute hand up
    QVERIFY(v.clock_shown());
    const QImage img = v.grab().toImage();
    QVERIFY(red_in(img, c + QPointF(0.45 * r, 0), 2) > 0);
    QVERIFY(red_in(img, c + QPointF(0, -0.7 * r), 2) > 0);
    QCOMPARE(red_in(img, c + QPointF(-0.45 * r, 0), 2), 0);
    QCOMPARE(red_in(img, c + QPointF(0, 0.45 * r), 2), 0);
    v.set_clock(true, 9, 30);  // hour hand between 9 and 10, minute hand down
    const QImage later = v.grab().toImage();
    QVERIFY(red_in(later, c + QPointF(-0.45 * r, -0.05 * r), 2) > 0);
    QVERIFY(red_in(later, c + QPointF(0, 0.7 * r), 2) > 0);
    QCOMPARE(red_in(later, c + QPointF(0.45 * r, 0), 2), 0);
    v.set_clock(false, 9, 30);
    QCOMPARE(red_in(v.grab().toImage(), c, r + 2), 0);
  }

  void hover_fills_the_selection_field_with_glyph_and_position() {
    CTarvicView v;
    setup(v, CTarvicView::Mode::Inside, QSize(900, 700));
    second_.daymot[1] = -0.2;
    v.grab();
    const views::PaintResult& r = v.last_paint();
    QSignalSpy hover(&v, &CTarvicView::hover_changed);
    views::HoverField field;
    connect(&v, &CTarvicView::hover_changed, &field, &views::HoverField::show_hover);
    field.resize(field.sizeHint());
    QVERIFY(field.height() >= 16);
    QCOMPARE(marks(field.grab().toImage()), 0);

    move_to(v, r.places_b[1]);  // the outer Mond at 138°, retrograde
    QCOMPARE(hover.count(), 1);
    const auto info = hover.last().at(0).value<views::HoverInfo>();
    QCOMPARE(info.chart, 1);
    QCOMPARE(info.index, 1);
    QCOMPARE(info.sign, 4);
    QCOMPARE(info.degrees, QStringLiteral(" 18 "));
    QCOMPARE(info.rest, QStringLiteral(" 00' 00\" r"));
    QCOMPARE(field.plain_text(), QStringLiteral("Mond 18 Löwe 00' 00\" r"));
    // The glyph as high as the field at its left edge, then the text.
    const QImage shown = field.grab().toImage();
    const int h = field.height();
    QVERIFY(marks(shown.copy(0, 0, 5 + h, h)) > 0);
    QVERIFY(marks(shown.copy(5 + h, 0, field.width() - 5 - h, h)) > 0);

    move_to(v, r.places_a[25]);
    QCOMPARE(field.plain_text(), QStringLiteral("Das Horoskop"));
    move_to(v, QPointF(2, v.height() - 2));  // off every symbol: the field is cleared
    QVERIFY(hover.last().at(0).value<views::HoverInfo>().empty());
    QCOMPARE(field.plain_text(), QString());
    QCOMPARE(marks(field.grab().toImage()), 0);
    second_.daymot[1] = 0.0;
  }

  void click_hands_the_body_sign_and_house_to_the_interpretation() {
    CTarvicView v;
    setup(v, CTarvicView::Mode::Inside, QSize(900, 700));
    v.grab();
    const views::PaintResult r = v.last_paint();
    QSignalSpy topics(&v, &CTarvicView::topic_clicked);
    QSignalSpy clicks(&v, &CTarvicView::symbol_clicked);
    auto click = [&](QPointF at) {
      QMouseEvent press(QEvent::MouseButtonPress, at, v.mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&v, &press);
    };
    // Cusps at 30 k + shift: A's Mars at 190.5° is in house 6 (from 180°), B's Mond at 138°
    // in house 3 (from 131°), B's Venus at 3 + 51 + 41 = 95° in house 1 (from 71°).
    const struct {
      QPointF at;
      const chart::horoskop* chart;
      int topic, sign, house;
    } cases[] = {
        {r.places_a[4], &first_, 4, 6, 6},
        {r.places_b[1], &second_, 1, 4, 3},
        {r.places_b[3], &second_, 3, 3, 1},
        {r.places_a[23], &first_, 23, 1, 1},  // the Asc label on the first cusp, 30°
        {r.places_a[25], &first_, 25, -1, 0},
    };
    for (const auto& c : cases) {
      click(c.at);  // no move before: the click runs the hover test itself
      QCOMPARE(topics.count(), 1);
      const auto t = topics.takeFirst().at(0).value<views::SymbolTopic>();
      QCOMPARE(t.chart, c.chart);
      QCOMPARE(t.topic, c.topic);
      QCOMPARE(t.sign, c.sign);
      QCOMPARE(t.house, c.house);
      move_to(v, QPointF(2, v.height() - 2));
    }
    // Not a birth chart: the click is seen, no interpretation is asked for.
    second_.calc_typ = 2;  // a solar return
    clicks.clear();
    click(r.places_b[1]);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(topics.count(), 0);
    second_.calc_typ = 0;
    // Off every symbol: nothing.
    move_to(v, QPointF(2, v.height() - 2));
    click(QPointF(2, v.height() - 2));
    QCOMPARE(topics.count(), 0);
  }

  void hover_reaches_the_second_wheel_side_by_side() {
    CTarvicView v;
    setup(v, CTarvicView::Mode::Side, QSize(1200, 600));
    v.grab();
    const views::PaintResult& r = v.last_paint();
    QVERIFY(r.places_b[0].x() > v.width() / 2);  // right wheel
    const CTarvicView::Hit h = v.hit_at(r.places_b[0]);
    QCOMPARE(h.chart, 1);
    QCOMPARE(v.hit_text(h), QStringLiteral("Sonne 21°00' Stier"));
    second_.daymot[2] = -0.5;  // Merkur retrograde: the mark of the positions table
    QCOMPARE(v.hit_text({1, 2}), QStringLiteral("Merkur 18°00' Zwilling r"));
    second_.daymot[2] = 0.0;
    // One chart: no second wheel, B's places are never tested.
    v.set_charts(&first_, &first_);
    v.grab();
    QCOMPARE(v.hit_at(r.places_b[0]).chart, -1);
  }
};

QTEST_MAIN(TarvicViewTest)
#include "tarvic_view_test.moc"
