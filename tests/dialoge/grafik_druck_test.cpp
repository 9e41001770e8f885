// Printing the wheel headless: the profile values of "Grafik-Druck", the dialog's "Drucken"
// and "Schließen" into a PDF printer, and the portrait page's frames and footer.
#include "shell/dialoge/grafik_druck.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "analysis/orbs.h"
#include "chart/example_chart.h"
#include "settings/shipped_settings.h"
#include "views/geometry/wheel_geometry.h"

using views::DruckEinstellungen;

// a_ and b_ start equal; initTestCase turns b_ into a distinct second chart. selected_ lists
// bodies 0..15, 23 and 24, 18 in all.
class GrafikDruckTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  chart::horoskop a_ = chart::example_chart();
  chart::horoskop b_ = chart::example_chart();
  storage::bildschirm_para bp_ = storage::shipped_display();
  analysis::orb_tables_t orbs_ = storage::shipped_orb_tables();
  std::vector<int> selected_;

  // With two false, B also points to a_, giving a single-chart wheel.
  views::WheelScene scene(bool two) {
    views::WheelScene s;
    s.A = &a_;
    s.B = two ? &b_ : &a_;
    s.selected = selected_;
    s.bp = &bp_;
    s.orbs = &orbs_;
    s.user_name = "Erika Muster";
    return s;
  }

  QString datei(const char* name) const { return dir_.filePath(QLatin1String(name)); }

  // A portrait A4 page at 100 dpi.
  QImage seite(const DruckEinstellungen& e, bool two) {
    // 827 × 1169 pixels is 8.27 × 11.69 inches at 100 dpi. QVERIFY cannot be used in a function
    // returning a value, so a failed draw ends the run with qFatal.
    QImage img(827, 1169, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    const bool ok = views::seite_zeichnen(p, QRectF(0, 0, 827, 1169), 100, 100, scene(two), e);
    p.end();
    if (!ok) qFatal("page not drawn");
    return img;
  }

  // Counts pixels with gray below 128 inside r, clipped to the image. QRect's right and bottom are
  // inclusive, hence <=.
  static int dunkel(const QImage& img, QRect r) {
    int n = 0;
    r = r.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (qGray(img.pixel(x, y)) < 128) ++n;
    return n;
  }

 private slots:
  void initTestCase() {
    for (int b = 0; b < 16; ++b) selected_.push_back(b);
    selected_.push_back(23);
    selected_.push_back(24);
    // Every longitude of b_ moves by 133° modulo 360, so the second wheel differs everywhere.
    for (double& l : b_.lon) l = std::fmod(l + 133.0, 360.0);
    b_.daten.Name = "Zweiter";
  }

  void grafik_elemente_round_trip() {
    QSettings profil(datei("profil.ini"), QSettings::IniFormat);
    DruckEinstellungen e;
    // An empty profile gives aspects on, element_code 1, size 95 and the name line on.
    views::druck_profil_lesen(profil, e);  // nothing stored: the initial switches
    QVERIFY(e.schalter.aspects);
    QCOMPARE(e.schalter.element_code, 1);
    QCOMPARE(e.bild_groesse, 95);
    QVERIFY(e.name_copyright);
    e.schalter.element_code = 6;
    views::druck_profil_schreiben(profil, e);
    // The switches are packed into one stored number; reading 22 back restores both aspects and
    // element_code 6.
    QCOMPARE(profil.value("Drucken/Grafik-Elemente").toInt(), 22);
    DruckEinstellungen f;
    views::druck_profil_lesen(profil, f);
    QVERIFY(f.schalter.aspects);
    QCOMPARE(f.schalter.element_code, 6);
    // A stored 0 keeps the switches of the run.
    profil.setValue("Drucken/Grafik-Elemente", 0);
    f.schalter.aspects = false;
    views::druck_profil_lesen(profil, f);
    QVERIFY(!f.schalter.aspects);
    QCOMPARE(f.schalter.element_code, 6);
  }

  void drucken_stores_the_dialog_and_prints_a_pdf() {
    QSettings profil(datei("drucken.ini"), QSettings::IniFormat);
    dialoge::WheelPrinter d(profil);
    const QString pdf = datei("seite.pdf");
    d.printer().setOutputFormat(QPrinter::PdfFormat);
    d.printer().setOutputFileName(pdf);
    QString titel;
    // Replaces exec: it sets the widgets, clicks Drucken and returns the dialog's result, which
    // print uses to decide.
    d.run_dialog = [&](QDialog& dlg) {
      titel = dlg.windowTitle();
      dlg.findChild<QCheckBox*>("elemente_drucken")->setChecked(true);
      dlg.findChild<QRadioButton*>("auflistung")->setChecked(true);
      dlg.findChild<QCheckBox*>("name_copyright")->setChecked(false);
      QTest::mouseClick(dlg.findChild<QPushButton*>("drucken"), Qt::LeftButton);
      return dlg.result();
    };
    QVERIFY(d.print(nullptr, scene(false)));
    QCOMPARE(titel, QStringLiteral("Grafik-Druck"));
    QCOMPARE(profil.value("Drucken/Grafik-Elemente").toInt(), 22);
    QCOMPARE(profil.value("Drucken/NameCopyright").toInt(), 0);
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5) == "%PDF-");
    // Beyond the header, more than 5000 bytes show that a page was actually drawn into the file.
    QVERIFY(f.size() > 5000);
  }

  void schliessen_prints_nothing_and_keeps_the_profile() {
    QSettings profil(datei("schliessen.ini"), QSettings::IniFormat);
    profil.setValue("Drucken/Grafik-Elemente", 17);
    dialoge::WheelPrinter d(profil);
    const QString pdf = datei("nie.pdf");
    d.printer().setOutputFormat(QPrinter::PdfFormat);
    d.printer().setOutputFileName(pdf);
    d.run_dialog = [](QDialog& dlg) {
      dlg.findChild<QCheckBox*>("aspekte_drucken")->setChecked(false);
      QTest::mouseClick(dlg.findChild<QPushButton*>("schliessen"), Qt::LeftButton);
      return dlg.result();
    };
    QVERIFY(!d.print(nullptr, scene(true)));
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(profil.value("Drucken/Grafik-Elemente").toInt(), 17);
    // The unchecked box is dropped along with the dialog, so the settings still hold the profile's
    // switches.
    QVERIFY(d.settings().schalter.aspects);  // the switches of the profile, untouched
  }

  void no_file_chosen_for_a_pdf_print_is_no_print() {
    QSettings profil(datei("ohne.ini"), QSettings::IniFormat);
    dialoge::WheelPrinter d(profil);
    d.printer().setOutputFormat(QPrinter::PdfFormat);
    d.printer().setOutputFileName(QString());
    // With PDF output and no file name, print asks pdf_file; an empty answer cancels printing even
    // after the dialog was accepted.
    d.pdf_file = [](QWidget*) { return QString(); };
    d.run_dialog = [](QDialog& dlg) {
      dlg.accept();
      return dlg.result();
    };
    QVERIFY(!d.print(nullptr, scene(false)));
  }

  void portrait_page_frames_and_footer() {
    DruckEinstellungen e;
    const QImage mit = seite(e, false);
    e.name_copyright = false;
    const QImage ohne = seite(e, false);
    // druck_bereich scales the page by the size percentage and centres it, as
    // page_area_follows_bildgrosse shows.
    const QRectF bereich = views::druck_bereich(QRectF(0, 0, 827, 1169), 95);
    const int l = int(bereich.left()), r = int(bereich.right()), b = int(bereich.bottom());
    const int t = int(bereich.top());
    // Both frames run along the left and right edges: near the top and near the bottom.
    for (const QImage* img : {&mit, &ohne}) {
      // Each 5 × 10 box straddles a vertical edge a few pixels inside the top or bottom corner.
      QVERIFY(dunkel(*img, QRect(l - 2, t + 3, 5, 10)) > 10);
      QVERIFY(dunkel(*img, QRect(r - 2, t + 3, 5, 10)) > 10);
      QVERIFY(dunkel(*img, QRect(l - 2, b - 12, 5, 10)) > 10);
      QVERIFY(dunkel(*img, QRect(r - 2, b - 12, 5, 10)) > 10);
      // The box is 4 rows high, so more dark pixels than its width means at least one full dark
      // line along the bottom edge.
      QVERIFY(dunkel(*img, QRect(l + 50, b - 2, r - l - 100, 4)) > r - l - 100);  // bottom
    }
    // The footer line sits just above the bottom edge, centred.
    const QRect fuss(l + (r - l) / 4, b - 12, (r - l) / 2, 9);
    QVERIFY(dunkel(mit, fuss) > 40);
    QCOMPARE(dunkel(ohne, fuss), 0);
    // Between the frames the wheel, below it the print block with the aspect grid.
    QVERIFY(dunkel(mit, QRect(l + 50, t + 200, r - l - 100, 300)) > 2000);
  }

  void portrait_block_frame_is_closed_and_lists_the_cusps() {
    DruckEinstellungen e;
    const QImage mit = seite(e, false);
    const QRectF bereich = views::druck_bereich(QRectF(0, 0, 827, 1169), 95);
    // The same area, resolution, printing flag and body count as seite uses give the layout the
    // page was drawn with.
    views::PassSetup ps;
    ps.area = {bereich.x(), bereich.y(), bereich.width(), bereich.height()};
    ps.dpi_x = ps.dpi_y = 100;
    ps.printing = true;
    ps.N = int(selected_.size());
    const views::PartLayout lay = views::layout_pass(ps).front();
    const int l = int(bereich.left()), r = int(bereich.right()), tt = int(lay.text_top);
    // The top edge of the lower frame runs along the top of the text block.
    QVERIFY(dunkel(mit, QRect(l + 50, tt - 2, r - l - 100, 5)) > r - l - 100);
    // Cusps 2, 3, 11 and 12 stand from L left of the block's middle, gone without houses.
    const QRect cusps(int(lay.panel.x + lay.panel.w / 2 - lay.L), int(tt + lay.step),
                      int(6 * lay.L), int(5 * lay.step));
    const chart::horoskop mit_haeusern = a_;
    // haus_ok = 0 draws the page without houses. a_ is restored before the checks, because a
    // failing QVERIFY returns at once and later tests draw a_ through scene.
    a_.haus_ok = 0;
    const QImage ohne = seite(e, false);
    a_ = mit_haeusern;
    QVERIFY(dunkel(mit, cusps) > 100);
    QCOMPARE(dunkel(ohne, cusps), 0);
  }

  void printer_button_text_has_room() {
    DruckEinstellungen e;
    QPrinter pr;
    pr.setOutputFormat(QPrinter::PdfFormat);
    const QString lang = QStringLiteral(
        "/home/erika/Dokumente/Horoskope/2026/Erika Muster, Solar und Transite bis 2030.pdf");
    pr.setOutputFileName(lang);
    dialoge::WheelPrintDialog d(e, pr);
    d.show();
    QApplication::processEvents();
    auto* b = d.findChild<QPushButton*>("drucker_auswahl");
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    const QRect inhalt = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
    const QFontMetrics fm = b->fontMetrics();
    // The button's content rect must leave two average character widths beyond the shown text, so
    // the text is not clipped.
    QVERIFY2(inhalt.width() >= fm.horizontalAdvance(b->text()) + 2 * fm.averageCharWidth(),
             qPrintable(QString::number(inhalt.width())));
    // The long name does not widen the dialog; it stays readable as the tool tip.
    QVERIFY(d.sizeHint().width() < 500);
    QVERIFY(d.findChild<QLabel*>("drucker")->toolTip().endsWith(lang));
  }

  // On paper a dashed aspect line keeps the dash length of the screen (4 and 2 pixels at 96 dpi),
  // so at 300 dpi its gaps are about 6 dots long.
  void dashed_aspect_lines_print_dashed() {
    chart::horoskop h = a_;
    h.lon[0] = 10.0;
    h.lon[1] = 160.0;  // a quincunx
    storage::bildschirm_para bp = bp_;
    // Every aspect style becomes green, dashed and width 1, so the line can be found by colour
    // alone.
    for (auto& a : bp.aspekte) a = {0x00FF00u, 1, 1};  // green, dashed, width 1
    const std::vector<int> zwei{0, 1};
    views::WheelScene s = scene(false);
    s.A = s.B = &h;
    s.selected = zwei;
    s.bp = &bp;
    DruckEinstellungen e;
    e.schalter.aspects = false;
    // 2481 × 3508 dots is A4 at 300 dpi.
    QImage img(2481, 3508, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QVERIFY(views::seite_zeichnen(p, QRectF(img.rect()), 300, 300, s, e));
    p.end();
    // The green dots, projected on the line's direction (longest extent).
    std::vector<QPoint> gruen;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QRgb c = img.pixel(x, y);
        // Green must exceed red and blue by more than 80 each, which rules out black, white and
        // gray anti-aliasing.
        if (qGreen(c) - qRed(c) > 80 && qGreen(c) - qBlue(c) > 80) gruen.push_back({x, y});
      }
    QVERIFY(gruen.size() > 100);
    const auto [lo, hi] = std::minmax_element(gruen.begin(), gruen.end(),
                                              [](QPoint a, QPoint b) { return a.x() < b.x(); });
    // The leftmost and rightmost green points give the unit direction d. Every green point is
    // projected onto it and marks the whole-number distance it covers.
    const QPointF a0 = *lo, d = QPointF(*hi - *lo) / std::hypot((*hi - *lo).x(), (*hi - *lo).y());
    const int laenge = int(std::hypot((*hi - *lo).x(), (*hi - *lo).y())) + 1;
    std::vector<bool> bedeckt(std::size_t(laenge) + 1, false);
    for (QPoint q : gruen) {
      const double t = QPointF::dotProduct(QPointF(q) - a0, d);
      if (t >= 0 && t <= laenge) bedeckt[std::size_t(t)] = true;
    }
    int luecken = 0, lauf = 0;
    for (bool b : bedeckt) {
      if (!b) {
        ++lauf;
      } else {
        // A run of at least 4 empty positions counts as a gap once ink follows. The expected gap
        // of about 2 × 300/96 ≈ 6 dots clears that threshold, while a solid line gives none.
        if (lauf >= 4) ++luecken;
        lauf = 0;
      }
    }
    QVERIFY2(luecken > 10, qPrintable(QString::number(luecken)));
  }

  // The print path into a PDF, its page rendered back at 100 dpi: every one of the twelve
  // cusp lines stands in the house band where the raster drawing of the same page has it.
  void pdf_print_has_all_twelve_cusps() {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) QSKIP("pdftoppm is not installed");
    QPrinter pr(QPrinter::HighResolution);
    pr.setOutputFormat(QPrinter::PdfFormat);
    pr.setOutputFileName(datei("raeder.pdf"));
    pr.setPageSize(QPageSize(QPageSize::A4));
    pr.setFullPage(true);
    // A full A4 page at 300 dpi is drawn by drucken_auf itself, the same path printing takes.
    pr.setResolution(300);
    DruckEinstellungen e;
    QVERIFY(views::drucken_auf(pr, scene(false), e));
    QProcess proc;
    // -r 100 renders the PDF at the raster page's resolution, and -singlefile writes raeder.png
    // without a page suffix.
    proc.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                          QStringLiteral("-singlefile"), datei("raeder.pdf"), datei("raeder")});
    QVERIFY(proc.waitForFinished(30000) && proc.exitCode() == 0);
    const QImage papier(datei("raeder.png"));
    QVERIFY(!papier.isNull());
    const QImage raster = seite(e, false);
    const QRectF bereich = views::druck_bereich(QRectF(0, 0, 827, 1169), 95);
    views::PassSetup ps;
    ps.area = {bereich.x(), bereich.y(), bereich.width(), bereich.height()};
    ps.dpi_x = ps.dpi_y = 100;
    ps.printing = true;
    ps.N = int(selected_.size());
    const views::PartLayout lay = views::layout_pass(ps).front();
    const views::Radii r =
        views::wheel_radii(lay.R, {bp_.tkz_groesse, bp_.planeten_groesse, bp_.hausziffern_groesse},
                           false, true, false);
    const double rho = views::wheel_rotation(bp_.ausrichtung, true, a_.haus[1]);
    // Halfway between the zodiac ring's outer radius and the house ring's outer radius lies the
    // band the cusp lines cross.
    const double mitte = 0.5 * (r.zod_out + r.house_out);
    auto box = [&](double grad) {
      const double th = (grad + rho) * M_PI / 180.0;
      // Screen y grows downward, hence the minus on the sine; each box is 5 × 5 pixels centred on
      // that point.
      const QPoint at(int(std::lround(lay.cx + mitte * std::cos(th))),
                      int(std::lround(lay.cy - mitte * std::sin(th))));
      return QRect(at - QPoint(2, 2), QSize(5, 5));
    };
    int leer = 0;  // beside the cusps the band is mostly empty: the boxes see lines, not ink
    for (int k = 1; k <= 12; ++k) {
      const double cusp = a_.haus[std::size_t(k)];
      QVERIFY2(dunkel(raster, box(cusp)) > 0, qPrintable(QString("raster %1").arg(k)));
      QVERIFY2(dunkel(papier, box(cusp)) > 0, qPrintable(QString("PDF %1").arg(k)));
      // Three degrees past each cusp the band should be empty; at least 9 of 12 empty checks show
      // the boxes hit lines, not solid ink.
      if (dunkel(papier, box(cusp + 3.0)) == 0) ++leer;
    }
    QVERIFY2(leer >= 9, qPrintable(QString::number(leer)));
  }

  void page_area_follows_bildgrosse() {
    const QRectF a = views::druck_bereich(QRectF(0, 0, 1000, 2000), 90);
    // At 90 each side keeps 90 %, centred: 1000 becomes 900 with 50 each side, and 2000 becomes
    // 1800 with 100.
    QCOMPARE(a, QRectF(50, 100, 900, 1800));
    // At 20 the area is still half of each side, 500 × 1000, not 20 %.
    QCOMPARE(views::druck_bereich(QRectF(0, 0, 1000, 2000), 20), QRectF(250, 500, 500, 1000));
  }

  void preview_draws_the_page() {
    QSettings profil(datei("vorschau.ini"), QSettings::IniFormat);
    dialoge::WheelPrinter d(profil);
    d.printer().setOutputFormat(QPrinter::PdfFormat);
    bool gezeichnet = false;
    d.run_dialog = [&](QDialog& dlg) {
      auto* v = qobject_cast<QPrintPreviewDialog*>(&dlg);
      // Only the preview dialog is driven here; any other dialog returns 0.
      if (!v) return 0;
      // Connected before show, the slot sees the paint request the preview makes while
      // processEvents runs; reject then closes it.
      QObject::connect(v, &QPrintPreviewDialog::paintRequested, v,
                       [&](QPrinter*) { gezeichnet = true; });
      dlg.show();
      QApplication::processEvents();
      dlg.reject();
      return dlg.result();
    };
    d.preview(nullptr, scene(true));
    QVERIFY(gezeichnet);
  }
};

// QTEST_MAIN creates the application and runs every private slot; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(GrafikDruckTest)
#include "grafik_druck_test.moc"
