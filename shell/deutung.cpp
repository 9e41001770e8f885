// The interpretation commands of the main window: "Radix Interpretation" with its dialog and
// the hand-off to the word processor, "Textprogramm einrichten", and the single-topic text of
// a click on the wheel in the interpretation view.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMdiArea>
#include <QSettings>
#include <filesystem>
#include <string>
#include <vector>

#include "base/stored_path.h"
#include "chart/calc.h"
#include "shell/anwendung.h"
#include "shell/hauptfenster.h"
#include "texts/geburts_deutung.h"
#include "texts/module_datei.h"
#include "texts/rahmen.h"
#include "texts/text_kontext.h"
#include "views/deutungs_view.h"
#include "views/qt_text.h"

namespace shell {

using views::to_qstring;
using views::to_std_string;

namespace {

constexpr const char* kNichtInstalliert =
    "Die Texte der Deutung sind auf diesem Computer nicht installiert.";
constexpr const char* kKeinGeburtshoroskop =
    "Die Texte der Deutung sind für ein Geburtshoroskop geschrieben. \nDas von Ihnen gewählte "
    "Horoskop ist kein Geburtshoroskop!\n\nSie können für andere Horoskoptypen eine Deutung "
    "erstellen.\n\nWollen Sie fortfahren?";

std::filesystem::path deutung_ordner() {
  return base::path_from_stored(".\\deutung\\");
}

bool vorhanden(const std::filesystem::path& ordner, std::string_view name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(texts::find_file_nocase(ordner, name), ec);
}

std::string ohne_rand(std::string_view s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

// The program parameters the interpretation reads.
analysis::AnalysisParams deutung_params(const storage::programm_para& p) {
  analysis::AnalysisParams a;
  a.extended_elements = true;
  a.taeger = p.methode_taeger != 0;
  a.element_werte = p.element_werte;
  a.hausvorlauf = p.hausvorlauf;
  return a;
}

// Shows the wait cursor while it lives.
struct WarteZeiger {
  WarteZeiger() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WarteZeiger() { QApplication::restoreOverrideCursor(); }
  WarteZeiger(const WarteZeiger&) = delete;
  WarteZeiger& operator=(const WarteZeiger&) = delete;
};

QString programm_dialog(QWidget* parent, const QString& titel, const QString& start) {
  QFileDialog d(parent, titel, start);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setOption(QFileDialog::DontUseNativeDialog);  // the filter for executables needs our own
  d.setFilter(QDir::Executable | QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot);
  d.setNameFilter(QStringLiteral("Programm-Datei (*)"));
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return d.selectedFiles().first();
}

}  // namespace

texts::TextprogrammUmfeld Hauptfenster::textprogramm_umfeld() {
  texts::TextprogrammUmfeld u;
  u.lesen = [this](std::string_view key) {
    return to_std_string(
        app_.profil().value(QStringLiteral("Settings/") + to_qstring(key)).toString());
  };
  u.schreiben = [this](std::string_view key, const std::string& value) {
    QSettings& p = app_.profil();
    p.setValue(QStringLiteral("Settings/") + to_qstring(key), to_qstring(value));
    p.sync();
    return p.status() == QSettings::NoError;
  };
  u.frage = [this](const std::string& text) { return app_.fragen(text); };
  u.meldung = [this](const std::string& text) { app_.melden(text); };
  u.datei_waehlen = [this](std::string_view titel, const std::string& start) {
    const QString t = to_qstring(titel), s = to_qstring(start);
    return to_std_string(programm_waehlen ? programm_waehlen(t, s) : programm_dialog(this, t, s));
  };
  u.path_value = qEnvironmentVariable("PATH").toStdString();
  u.program_ordner = base::path_from_stored(kProgrammVerzeichnis);
  u.starten = programm_starten;
  return u;
}

void Hauptfenster::textprogramm_einrichten() {
  texts::TextprogrammUmfeld u = textprogramm_umfeld();
  texts::textprogramm_suchen(u, texts::Suche::interaktiv);
}

void Hauptfenster::radix_deutung() {
  const std::filesystem::path ordner = deutung_ordner();
  if (!vorhanden(ordner, "ddallgem.txt") || !vorhanden(ordner, "ddprimar.txt")) {
    app_.melden(kNichtInstalliert);
    return;
  }
  ChartWindow* k = aktives_kind();
  if (k == nullptr || k->view()->first == nullptr) return;
  const chart::horoskop& h = *k->view()->first;
  if (h.calc_typ != chart::typ::Radix && !app_.fragen(kKeinGeburtshoroskop)) return;
  std::string fuer = ohne_rand(h.Bezeichnung);
  if (!fuer.empty()) fuer += ' ';
  fuer += ohne_rand(h.daten.Name);
  dialoge::eing_geburtsdeutung dlg(to_qstring(fuer), this);
  if (deutung_dialog_ausfuehren(dlg) != QDialog::Accepted) return;
  std::string pfad;
  {
    WarteZeiger warten;
    const std::vector<int> selected = chart::selected_bodies(app_.programm.body_switches());
    const texts::RahmenDaten d = texts::rahmen_daten(app_.programm, app_.orben, selected);
    texts::text_kontext kontext(std::filesystem::current_path(),
                                [this](const std::string& m) { app_.melden(m); });
    pfad = texts::geburts_deutung(kontext, h, d, deutung_params(app_.programm),
                                  texts::dokumente_ordner());
  }
  if (pfad.empty()) return;
  texts::TextprogrammUmfeld u = textprogramm_umfeld();
  texts::rtf_oeffnen(u, pfad);
}

ChartWindow* Hauptfenster::deutung_fenster(Dokument* d, ChartWindow* von) {
  for (ChartWindow* k : kinder()) {
    if (k->kind() != ViewKind::Interpretation) continue;
    ChartView* v = k->view();
    // The last window of another document stays with it: that document would be left open
    // without a window.
    if (v->document != d && v->document != nullptr && fenster_von(v->document).size() == 1)
      continue;
    if (v->document != d) {
      v->document = d;
      v->first = von != nullptr ? von->view()->first : d->ws->first();
      v->second = von != nullptr ? von->view()->second : d->ws->second();
      k->set_title(d->titel());
    }
    if (k->isMinimized()) k->showNormal();
    mdi_->setActiveSubWindow(k);
    return k;
  }
  return fenster_erzeugen(d, ViewKind::Interpretation, von);
}

void Hauptfenster::einzel_deutung(ChartView* von, const views::SymbolTopic& topic) {
  // The texts are written for birth charts; the MC has none.
  if (topic.chart == nullptr || topic.chart->calc_typ != chart::typ::Radix) return;
  if (topic.topic < 0 || topic.topic > 25 || topic.topic == 24) return;
  if (von == nullptr || von->document == nullptr) return;
  const std::vector<int> selected = chart::selected_bodies(app_.programm.body_switches());
  const texts::RahmenDaten d = texts::rahmen_daten(app_.programm, app_.orben, selected);
  texts::text_kontext kontext(std::filesystem::current_path(),
                              [this](const std::string& m) { app_.melden(m); });
  const std::filesystem::path ziel =
      base::path_from_stored(std::string(kProgrammVerzeichnis) + "deut.rtf");
  bool ok = false;
  {
    WarteZeiger warten;
    ok = texts::einzel_deutung(kontext, *topic.chart, topic.topic, d, deutung_params(app_.programm),
                               ziel);
  }
  if (!ok) return;
  ChartWindow* von_fenster = nullptr;
  for (ChartWindow* k : kinder())
    if (k->view() == von) von_fenster = k;
  Dokument* dok = von->document;
  ChartWindow* k = deutung_fenster(dok, von_fenster);
  if (k != nullptr && k->view()->deutung() != nullptr) k->view()->deutung()->reload();
}

}  // namespace shell
