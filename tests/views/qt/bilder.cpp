// Pictures of "Darstellung und Farben", "Grafik-Druck" and the print preview for the
// documentation: tarvic-view-bilder DIRECTORY
#include <QApplication>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "analysis/orbs.h"
#include "chart/example_chart.h"
#include "settings/shipped_settings.h"
#include "shell/dialoge/darstellung.h"
#include "shell/dialoge/grafik_druck.h"
#include "views/grafik_druck.h"

// Writes PNG pictures of the display settings pages, the graphic print dialog and the print
// preview into the directory given as first argument. It returns 2 without that argument and 1 if
// any picture failed to save.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fputs("Aufruf: tarvic-view-bilder VERZEICHNIS\n", stderr);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  bool ok = true;
  // processEvents lets the shown widget lay out and paint before grab. Because save runs before
  // the && with ok, one failure does not skip the later pictures.
  auto save = [&](QWidget& w, const char* name) {
    w.show();
    QApplication::processEvents();
    ok = w.grab().save(out.filePath(QLatin1String(name))) && ok;
  };

  storage::bildschirm_para bild = storage::shipped_display();
  dialoge::DisplaySheetContext umfeld;
  dialoge::Ini_Darst_Bild_Sheet sheet(bild, umfeld);
  const char* seiten[4] = {"darstellung-tierkreis.png", "darstellung-planeten.png",
                           "darstellung-haeuser.png", "darstellung-aspekte.png"};
  // Each of the four pages is shown in turn. Pages 0 and 3 first get some buttons checked, so the
  // pictures show checked states.
  for (int k = 0; k < 4; ++k) {
    sheet.pages()->setCurrentIndex(k);
    if (k == 0) {
      for (const char* n : {"zeichen_0", "zeichen_4", "zeichen_8"})
        sheet.findChild<QPushButton*>(QLatin1String(n))->setChecked(true);
    }
    if (k == 3) {
      for (const char* n : {"aspekt_1", "aspekt_3", "aspekt_5", "aspekt_6"})
        sheet.findChild<QPushButton*>(QLatin1String(n))->setChecked(true);
    }
    save(sheet, seiten[k]);
  }
  sheet.hide();

  QTemporaryDir tmp;
  QSettings profil(tmp.filePath(QStringLiteral("profil.ini")), QSettings::IniFormat);
  dialoge::WheelPrinter drucker(profil);
  drucker.printer().setOutputFormat(QPrinter::PdfFormat);
  // Shown in the dialog only: both dialogs are closed without printing.
  drucker.printer().setOutputFileName(QStringLiteral("Horoskop Erika Muster.pdf"));
  const chart::horoskop a = chart::example_chart();
  chart::horoskop b = a;
  b.daten.Name = "Transit";
  b.Bezeichnung = "Transit ";
  for (double& l : b.lon) l = std::fmod(l + 97.0, 360.0);
  const storage::bildschirm_para bp = storage::shipped_display();
  const analysis::orb_tables_t orbs = storage::shipped_orb_tables();
  std::vector<int> selected;
  // The scene shows bodies 0 to 15 plus 23 and 24.
  for (int k = 0; k < 16; ++k) selected.push_back(k);
  selected.push_back(23);
  selected.push_back(24);
  views::WheelScene scene;
  scene.A = &a;
  scene.B = &a;
  scene.selected = selected;
  scene.bp = &bp;
  scene.orbs = &orbs;
  scene.user_name = "Erika Muster";
  // The dialogs are told apart with qobject_cast. The preview is sized to 900x1000; the other
  // keeps its size hint but is at least 460 wide.
  drucker.run_dialog = [&](QDialog& d) {
    if (auto* v = qobject_cast<QPrintPreviewDialog*>(&d)) {
      v->resize(900, 1000);
      save(*v, "seitenansicht.png");
    } else {
      d.resize(d.sizeHint().expandedTo(QSize(460, 0)));
      save(d, "grafik-druck.png");
    }
    return int(QDialog::Rejected);
  };
  drucker.print(nullptr, scene);
  drucker.preview(nullptr, scene);
  return ok ? 0 : 1;
}
