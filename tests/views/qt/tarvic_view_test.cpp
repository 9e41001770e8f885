// The wheel view on the offscreen platform: painting in every mode and size, the view
// commands and the hover display.
#include "views/tarvic_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "analysis/orbs.h"
#include "astro/angles.h"
#include "settings/shipped_settings.h"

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
