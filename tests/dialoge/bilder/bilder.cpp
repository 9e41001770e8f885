// The pictures of the dialogs in docs/dialoge/ (run under a display, for example xvfb-run):
//   dialoge-bilder <output directory>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>

#include "analysis/orbs.h"
#include "chart/example_chart.h"
#include "settings/settings_file.h"
#include "settings/shipped_settings.h"
#include "shell/dialoge/aaf_dialoge.h"
#include "shell/dialoge/allgemeine_einstellungen.h"
#include "shell/dialoge/asp_orb_dlg.h"
#include "shell/dialoge/datbank_sichern.h"
#include "shell/dialoge/daten_druck.h"
#include "shell/dialoge/db3_import.h"
#include "shell/dialoge/neue_datenbank.h"
#include "storage/aaf.h"
#include "storage/database.h"

namespace {

// The output folder, set once in main before the first picture; bild appends each file name to it.
QString ziel;

// Showing the widget, fitting it to its layout and running pending events before grab makes the
// picture show the laid-out dialog. A failed save is reported but does not stop the run. Hiding it
// afterwards keeps each dialog pictured on its own.
void bild(QWidget& w, const char* name) {
  w.show();
  w.adjustSize();
  QApplication::processEvents();
  const QString datei = ziel + u'/' + QString::fromUtf8(name) + QStringLiteral(".png");
  if (!w.grab().save(datei)) std::fprintf(stderr, "cannot write %s\n", qPrintable(datei));
  w.hide();
}

// Like a real chart entry, but Text1 is "Familie" for every third index (0, 3, 6, …) and "Klient"
// otherwise.
chart::horoskop person(const char* name, const char* datum, double zeit, const char* ort,
                       unsigned i) {
  chart::horoskop h;
  h.calc_typ = 0;
  h.Bezeichnung = "Radix ";
  h.daten.Name = name;
  h.daten.Datum = datum;
  h.daten.Zeit = zeit;
  h.daten.Zeit_Diff = -1.0;
  h.daten.geo.Ort = ort;
  h.daten.geo.Land = "D";
  h.daten.Text1 = i % 3 == 0 ? "Familie" : "Klient";
  h.moment_from_input();
  // Overwrites every lon entry with spread-out values: (i·7919 + b·104729) mod 3600000 divided by
  // 10000 lies in [0, 360). For example, i = 0 and b = 1 gives 10.4729. This gives varied
  // positions without an ephemeris.
  for (std::size_t b = 0; b < h.lon.size(); ++b)
    h.lon[b] = static_cast<double>((i * 7919u + b * 104729u) % 3600000u) / 10000.0;
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Without an argument the pictures go to the current folder.
  ziel = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  QDir().mkpath(ziel);
  // tmp holds the database and the ini files the dialogs read; it is removed when main returns.
  QTemporaryDir tmp;

  storage::programm_para p;
  p.benutzer_name = "Anna Berger";
  p.standort.Ort = "Hamburg";
  p.standort.Land = "D";
  p.standort.Laenge = 10.0;
  p.standort.Breite = 53.33;
  p.ephem_pfad = "/opt/tarvic/ephem/";
  p.atlas_pfad = "/opt/tarvic/atlas/";
  p.verwendet[13] = 0;
  p.verwendet[15] = 0;
  {
    // One dialog is pictured three times, switching the "seiten" tab between shots.
    dialoge::allgemeine_einstellungen dlg(p, 0, {});
    auto* seiten = dlg.findChild<QTabWidget*>(QStringLiteral("seiten"));
    bild(dlg, "einstellungen_astrologie");
    seiten->setCurrentIndex(1);
    bild(dlg, "einstellungen_planeten");
    seiten->setCurrentIndex(2);
    bild(dlg, "einstellungen_programm");
  }
  {
    auto tabellen = storage::shipped_orb_tables();
    tabellen[0].at(13, 5) = -1.0;
    dialoge::asp_orb_dlg dlg(tabellen, 0, {});
    // Row 1's button is checked so the picture shows a selection.
    dlg.zeilen_knopf(1)->setChecked(true);
    bild(dlg, "orben");
  }
  {
    storage::datenbank db;
    // A fresh database in tmp, filled with the 24 names below.
    db.db_anlegen((tmp.path() + QStringLiteral("/Tvc_data.mdb")).toStdString());
    const char* namen[] = {"Albrecht Dürer", "Anna Berger",    "Bertha Krause",  "Carl Meier",
                           "Clara Schumann", "Dora Lange",     "Emil Hoffmann",  "Frieda Vogel",
                           "Georg Wagner",   "Hanna Fischer",  "Ida Schulz",     "Jakob Becker",
                           "Karl Müller",    "Lene Müller",    "Martin Mülheim", "Nora Weber",
                           "Otto Schneider", "Paula Richter",  "Quirin Hahn",    "Rosa Keller",
                           "Stefan Braun",   "Therese Zimmer", "Ulrich Koch",    "Vera Wolf"};
    const char* orte[] = {"Hamburg", "München", "Berlin", "Köln", "Leipzig", "Bremen"};
    unsigned i = 0;
    for (const char* n : namen) {
      // Day 1+(7i mod 28), month 1+(5i mod 12), year 1930+(13i mod 80). For i = 3 this gives
      // "22.04.1969 ". The buffer of 16 holds the 11 characters plus the terminator.
      char datum[16];
      std::snprintf(datum, sizeof datum, "%02u.%02u.%04u ", 1 + (i * 7) % 28, 1 + (i * 5) % 12,
                    1930 + (i * 13) % 80);
      // The hour is 6 + (37i mod 15) + 0.01·(i mod 60). For i = 3 this gives 12.03.
      chart::horoskop h = person(n, datum, 6.0 + (i * 37) % 15 + 0.01 * (i % 60), orte[i % 6], i);
      db.horoskop_speichern(h);
      ++i;
    }
    analysis::orben_para orben;
    dialoge::browser_zustand zustand;
    dialoge::BrowserUmfeld u;
    u.db = &db;
    u.orben = &orben;
    u.zustand = &zustand;
    u.auswahl_verzeichnis = tmp.path().toStdString();
    // This dialog is grabbed directly instead of through bild, because bild's adjustSize would
    // undo the fixed 1040×460. The size is set again after the first event pass so the grab uses
    // it.
    dialoge::neue_datenbank dlg(u, 0, QString());
    dlg.resize(1040, 460);
    dlg.show();
    QApplication::processEvents();
    dlg.resize(1040, 460);
    dlg.liste()->selectRow(3);
    QApplication::processEvents();
    const QString datei = ziel + QStringLiteral("/datenbank.png");
    dlg.grab().save(datei);
    dlg.hide();

    // The selection is written to db_ausw0.ini in tmp before the dialog is built with that same
    // folder.
    storage::db_auswahl_data a;
    a.planet1 = 1;
    a.ort1 = 0;
    a.partner1 = 1;
    a.aspekt_maske = 0b1111;
    a.planet2 = 17;
    a.ort2 = 24;
    a.verknuepfung1 = 1;
    a.text1 = "Klient";
    storage::einstellungen_schreiben(tmp.path().toStdString() + "/db_ausw0.ini", a);
    dialoge::datenbank_auswahl aus(0, tmp.path().toStdString());
    bild(aus, "datenbank_auswahl");
  }
  {
    // These paths only appear as text in the pictures; nothing is written there.
    dialoge::aaf_export_dlg dlg("/home/anna/Dokumente/Hans Müller.aaf",
                                QStringLiteral("Hans Müller"));
    bild(dlg, "aaf_export");
    dialoge::aaf_export2 frage;
    bild(frage, "aaf_export2");
    dialoge::aaf_datei_lesen lesen({});
    lesen.findChild<QLineEdit*>(QStringLiteral("pfad"))
        ->setText(QStringLiteral("/home/anna/Dokumente/klienten.aaf"));
    bild(lesen, "aaf_datei_lesen");
    // The text is passed to the import dialog uncoded, without aaf_kodieren.
    const std::string text =
        storage::aaf_schreiben(person("Clara Schumann", "13.09.1819 ", 22.0, "Leipzig", 3), false);
    dialoge::aaf_import_dlg imp(text, 0, {});
    bild(imp, "aaf_import");
  }
  {
    dialoge::db3_import dlg({});
    dlg.findChild<QLineEdit*>(QStringLiteral("pfad"))
        ->setText(QStringLiteral("/media/anna/alt/vireon/astrodat"));
    bild(dlg, "v3_import");
    dialoge::abbrechen fenster;
    fenster.zeigen(QStringLiteral("Clara Schumann"), 40);
    bild(fenster, "v3_abbrechen");
  }
  {
    // An INI profile in tmp supplies the backup folder the dialog shows.
    QSettings profil(tmp.path() + QStringLiteral("/profil.ini"), QSettings::IniFormat);
    profil.setValue(QStringLiteral("Generell/DB-Sichern"), QStringLiteral("/media/anna/USB/"));
    dialoge::SichernUmfeld u;
    u.profil = &profil;
    u.datenbank_datei = (tmp.path() + QStringLiteral("/Tvc_data.mdb")).toStdString();
    dialoge::datbank_sichern dlg(u);
    bild(dlg, "sichern");
  }
  {
    // The example chart serves as both A and B, and the printer is set to PDF output.
    const chart::horoskop a = chart::example_chart();
    const std::vector<int> selected = chart::selected_bodies(chart::BodySwitches{});
    const analysis::AnalysisParams params;
    const analysis::orb_tables_t orbs = storage::shipped_orb_tables();
    views::TableInput in;
    in.A = &a;
    in.B = &a;
    in.selected = selected;
    in.params = &params;
    in.orbs = &orbs;
    views::DatenDruckEinstellungen e;
    e.abschnitte = views::sec_planeten | views::sec_elemente | views::sec_aspekte;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    dialoge::DataPrintDialog dlg(e, printer, in);
    bild(dlg, "daten_druck");
  }
  // Returns 0 even when a picture could not be saved.
  return 0;
}
