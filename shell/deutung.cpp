// The interpretation commands of the main window: "Radix Interpretation" with its dialog and
// the hand-off to the word processor, "Textprogramm einrichten", and the single-topic text of
// a click on the wheel in the interpretation view.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QMdiArea>
#include <QSettings>
#include <filesystem>
#include <string>
#include <vector>

#include "base/stored_path.h"
#include "chart/calc.h"
#include "places/terrava.h"
#include "shell/anwendung.h"
#include "shell/eingabe_daten.h"
#include "shell/hauptfenster.h"
#include "shell/listen.h"
#include "texts/geburts_deutung.h"
#include "texts/jahresvorschau.h"
#include "texts/module_datei.h"
#include "texts/partner_deutung.h"
#include "texts/rahmen.h"
#include "texts/text_kontext.h"
#include "views/deutungs_view.h"
#include "views/qt_text.h"

namespace shell {

using views::to_qstring;
using views::to_std_string;

namespace {

// Shown when either text file of the birth interpretation is missing; radix_deutung then stops
// before it looks at any window.
constexpr const char* kNichtInstalliert =
    "Die Texte der Deutung sind auf diesem Computer nicht installiert.";
// Asked only for a first chart that is not a radix; answering no ends radix_deutung before its
// dialog opens.
constexpr const char* kKeinGeburtshoroskop =
    "Die Texte der Deutung sind für ein Geburtshoroskop geschrieben. \nDas von Ihnen gewählte "
    "Horoskop ist kein Geburtshoroskop!\n\nSie können für andere Horoskoptypen eine Deutung "
    "erstellen.\n\nWollen Sie fortfahren?";

// All three interpretation commands (radix, year preview, partner) look for their text files in
// this one folder.
std::filesystem::path deutung_ordner() {
  return base::path_from_stored(".\\deutung\\");
}

// True only when a file whose name matches regardless of letter case is a regular file; the
// error_code overload keeps a failing query from throwing, so it counts as absent.
bool vorhanden(const std::filesystem::path& ordner, std::string_view name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(texts::find_file_nocase(ordner, name), ec);
}

// Trims spaces only, not tabs. Example: "  Max  " gives a = 2 and last = 4, so length 3 and "Max";
// an empty or all-space input returns an empty string.
std::string ohne_rand(std::string_view s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

// The program parameters the interpretation reads.
analysis::AnalysisParams deutung_params(const storage::programm_para& p) {
  // Extended elements are always on; the Täger method is on for any nonzero methode_taeger, and
  // the element weights and house lead are copied as they are.
  analysis::AnalysisParams a;
  a.extended_elements = true;
  a.taeger = p.methode_taeger != 0;
  a.element_werte = p.element_werte;
  a.hausvorlauf = p.hausvorlauf;
  return a;
}

// Shows the wait cursor while it lives.
struct WarteZeiger {
  // The cursor is restored in the destructor, so the early returns inside jahresvorschau's wait
  // block also put it back.
  WarteZeiger() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WarteZeiger() { QApplication::restoreOverrideCursor(); }
  WarteZeiger(const WarteZeiger&) = delete;
  WarteZeiger& operator=(const WarteZeiger&) = delete;
};

// Returns an empty QString on cancel or when nothing is selected; datei_waehlen hands that on as
// an empty std::string.
QString programm_dialog(QWidget* parent, const QString& titel, const QString& start) {
  QFileDialog d(parent, titel, start);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setOption(QFileDialog::DontUseNativeDialog);  // the filter for executables needs our own
  // Directories are listed too so the user can move through folders; "." and ".." are hidden.
  d.setFilter(QDir::Executable | QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot);
  d.setNameFilter(QStringLiteral("Programm-Datei (*)"));
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return d.selectedFiles().first();
}

}  // namespace

// Bundles what the word-processor search needs: profile keys under "Settings/", questions,
// messages, file choice, PATH, the program folder and the starter. A fresh bundle is built for
// each use.
texts::TextprogrammUmfeld Hauptfenster::textprogramm_umfeld() {
  texts::TextprogrammUmfeld u;
  u.lesen = [this](std::string_view key) {
    return to_std_string(
        app_.profil().value(QStringLiteral("Settings/") + to_qstring(key)).toString());
  };
  // Writes, syncs at once and reports success only when QSettings shows no error.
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
    // A set programm_waehlen replaces the file dialog.
    return to_std_string(programm_waehlen ? programm_waehlen(t, s) : programm_dialog(this, t, s));
  };
  // PATH is read each time the bundle is built, not cached.
  u.path_value = qEnvironmentVariable("PATH").toStdString();
  u.program_ordner = base::path_from_stored(kProgrammVerzeichnis);
  u.starten = programm_starten;
  return u;
}

void Hauptfenster::textprogramm_einrichten() {
  texts::TextprogrammUmfeld u = textprogramm_umfeld();
  // The interactive search may ask questions and open the file dialog through the bundle's
  // callbacks.
  texts::textprogramm_suchen(u, texts::Suche::interaktiv);
}

// Steps in order: texts present, an active window with a first chart, radix or confirmed, the
// dialog, generation under the wait cursor, then opening the file. An empty path means nothing is
// opened.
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
  // Label and name joined by one space. Example: " Dr. " and "Max Muster" give "Dr. Max Muster";
  // an empty label gives just the name with no leading space.
  std::string fuer = ohne_rand(h.Bezeichnung);
  if (!fuer.empty()) fuer += ' ';
  fuer += ohne_rand(h.daten.Name);
  dialoge::eing_geburtsdeutung dlg(to_qstring(fuer), this);
  if (deutung_dialog_ausfuehren(dlg) != QDialog::Accepted) return;
  std::string pfad;
  {
    // The cursor's scope ends before rtf_oeffnen, so any question from the word-processor hand-off
    // shows the normal cursor.
    WarteZeiger warten;
    // Only bodies switched on in the program settings go into the frame data.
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

// Reuses the first interpretation window that may take document d and retargets it when it shows
// another document or none. Its charts come from the caller's window, else from d's first and
// second. Only when no window fits is a new one made.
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
    // A minimized window is restored before it is activated, so the text is visible.
    if (k->isMinimized()) k->showNormal();
    mdi_->setActiveSubWindow(k);
    return k;
  }
  return fenster_erzeugen(d, ViewKind::Interpretation, von);
}

void Hauptfenster::einzel_deutung(ChartView* von, const views::SymbolTopic& topic) {
  // The texts are written for birth charts; the MC has none.
  if (topic.chart == nullptr || topic.chart->calc_typ != chart::typ::Radix) return;
  // Accepts topics 0 to 23 and 25 only.
  if (topic.topic < 0 || topic.topic > 25 || topic.topic == 24) return;
  if (von == nullptr || von->document == nullptr) return;
  const std::vector<int> selected = chart::selected_bodies(app_.programm.body_switches());
  const texts::RahmenDaten d = texts::rahmen_daten(app_.programm, app_.orben, selected);
  texts::text_kontext kontext(std::filesystem::current_path(),
                              [this](const std::string& m) { app_.melden(m); });
  // Every click writes the same file, deut.rtf, in the program folder; the interpretation view
  // then reloads it.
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
  // The last window showing this view wins; when none does, deutung_fenster takes the charts from
  // the document.
  for (ChartWindow* k : kinder())
    if (k->view() == von) von_fenster = k;
  Dokument* dok = von->document;
  ChartWindow* k = deutung_fenster(dok, von_fenster);
  // Only a view with an interpretation part is reloaded.
  if (k != nullptr && k->view()->deutung() != nullptr) k->view()->deutung()->reload();
}

// ----- yearly preview and partner interpretation

void Hauptfenster::jahresvorschau() {
  const std::filesystem::path ordner = deutung_ordner();
  if (!vorhanden(ordner, "ttallgem.txt") || !vorhanden(ordner, "ttprimar.txt")) {
    app_.melden("Die Texte der Jahresvorschau sind auf diesem Computer nicht installiert.");
    return;
  }
  ChartWindow* k = aktives_kind();
  Dokument* dok = k != nullptr ? k->view()->document : nullptr;
  // A negative calc_typ counts as no valid chart.
  if (dok == nullptr || k->view()->first == nullptr || k->view()->first->calc_typ < 0) {
    app_.melden("Transit Deutung: Kein gültiges Horoskop");
    return;
  }
  chart::horoskop& h = *k->view()->first;
  if (h.calc_typ != chart::typ::Radix &&
      !app_.fragen("Die Texte der Jahresvorschau sind für ein Geburtshoroskop geschrieben. \n"
                   "Das von Ihnen gewählte Horoskop ist kein Geburtshoroskop!\n\nSie können "
                   "für andere Horoskoptypen eine Jahresvorschau erstellen.\n\nWollen Sie "
                   "fortfahren?"))
    return;
  // Start month and year: today; span and aspects: the document's and the profile's.
  const QDate heute = QDate::currentDate();
  // Starts from the document's list settings or from defaults when it has none.
  analysis::ListSettings s = dok->ws->list_settings.value_or(analysis::ListSettings{});
  const QString schluessel = QStringLiteral("Generell/Trandeut-Aspekte");
  // Stored mask clamped to 0 to 31, default 31. Example: 40 gives 31, and -3 gives 0, which the
  // dialog receives as 31.
  const int maske = std::clamp(app_.profil().value(schluessel, 31).toInt(), 0, 31);
  std::string fuer = ohne_rand(h.Bezeichnung);
  if (!fuer.empty()) fuer += ' ';
  fuer += ohne_rand(h.daten.Name);
  // Year from characters 6 to 9 of a date of 10 or more characters, e.g. "24.12.1960" gives 1960;
  // a shorter date uses this year. The value is clamped and never later than this year.
  const int jahr0 = std::clamp(
      h.daten.Datum.size() >= 10 ? std::atoi(h.daten.Datum.substr(6, 4).c_str()) : heute.year(),
      -5000, 3000);
  dialoge::trandeut dlg(this, to_qstring(fuer), std::min(jahr0, heute.year()),
                        {heute.month(), heute.year(), s.months},
                        static_cast<std::uint16_t>(maske == 0 ? 31 : maske), meldung());
  if (vorschau_dialog_ausfuehren(dlg) != QDialog::Accepted) return;
  const texts::VorschauZeitraum z = dlg.zeitraum();
  // The document keeps these transit settings even when the search below fails or finds no
  // transits.
  s.kind = analysis::list_kind::Transit;
  s.start_month = z.start_month;
  s.start_year = z.start_year;
  s.months = z.months;
  s.transit_display = analysis::by_date;
  dok->ws->list_settings = s;
  // A zero mask is never stored, so the profile keeps the last nonzero choice.
  if (dlg.aspekte() != 0) {
    app_.profil().setValue(schluessel, static_cast<int>(dlg.aspekte()));
    app_.profil().sync();
  }
  // The chart's own list month and year follow the chosen start.
  h.list_monat = static_cast<std::int16_t>(z.start_month);
  h.list_jahr = static_cast<std::int16_t>(z.start_year);
  // The chosen aspect mask applies only to this search copy; the document's settings keep their
  // own mask.
  analysis::ListSettings suche = s;
  suche.aspect_mask = dlg.aspekte();
  std::string pfad;
  {
    WarteZeiger warten;
    std::string fehler;
    const std::optional<views::ListContent> c = liste_berechnen(app_, h, suche, fehler, true);
    // Returning here ends the wait cursor through its destructor.
    if (!c) {
      app_.melden(fehler);
      return;
    }
    if (c->transits.empty()) {
      app_.melden("Keine Transite gefunden!");
      return;
    }
    const std::vector<int> selected = chart::selected_bodies(app_.programm.body_switches());
    const texts::RahmenDaten d = texts::rahmen_daten(app_.programm, app_.orben, selected);
    texts::text_kontext kontext(std::filesystem::current_path(),
                                [this](const std::string& m) { app_.melden(m); });
    pfad = texts::jahresvorschau(kontext, h, d, c->transits, z, texts::dokumente_ordner());
  }
  if (pfad.empty()) return;
  texts::TextprogrammUmfeld u = textprogramm_umfeld();
  texts::rtf_oeffnen(u, pfad);
}

void Hauptfenster::partner_deutung() {
  const std::filesystem::path ordner = deutung_ordner();
  if (!vorhanden(ordner, "ccallgem.txt") || !vorhanden(ordner, "ccprimar.txt")) {
    app_.melden("Die Texte der Partnerdeutung sind auf diesem Computer nicht installiert.");
    return;
  }
  ChartWindow* k = aktives_kind();
  // Needs a document and two charts that are not the same object.
  if (k == nullptr || k->view()->document == nullptr || k->view()->first == nullptr ||
      k->view()->second == nullptr || k->view()->first == k->view()->second)
    return;
  chart::horoskop& a = *k->view()->first;
  chart::horoskop& b = *k->view()->second;
  if ((a.calc_typ != chart::typ::Radix || b.calc_typ != chart::typ::Radix) &&
      !app_.fragen("Die Texte der Partnerdeutung sind für zwei Geburtshoroskop geschrieben. \n"
                   "Bei den von Ihnen gewählten Horoskopen ist eins oder beide kein "
                   "Geburtshoroskop!\n\nSie können für andere Horoskoptypen eine "
                   "Partnerdeutung erstellen.\n\nWollen Sie fortfahren?"))
    return;
  PartnerDialogUmfeld u;
  u.meldung = [this](const std::string& m) { app_.melden(m); };
  u.standort = app_.programm.standort;
  u.orte = &app_.orte;
  // Searches on copies, so the chart's place changes only when ort_suchen succeeds.
  u.orts_suche = [this](chart::geo_daten& g) {
    places::atlas_einstellungen atlas;
    atlas.wurzel = app_.programm.atlas_pfad;
    AtlasDialoge ui(this, meldung());
    std::string ort = g.Ort, land = g.Land;
    double laenge = g.Laenge, breite = g.Breite;
    if (!places::ort_suchen(atlas, ui, ort, land, laenge, breite, std::string(), 0.0, nullptr))
      return false;
    g.Ort = ort;
    g.Land = land;
    g.Laenge = laenge;
    g.Breite = breite;
    return true;
  };
  u.land_liste = [this] {
    return land_waehlen(QApplication::activeModalWidget(), "LandList98.txt",
                        app_.programm.atlas_pfad, meldung());
  };
  // Holds a and b by reference; both outlive the dialog, which ends inside this method. Success
  // only when composite_chart returns 1. The ask callback answers every question with no.
  u.composite_rechnen = [this, &a, &b](chart::horoskop& c) {
    if (!app_.ephemeris) return false;
    chart::CalcContext ctx(*app_.ephemeris, app_.programm.body_switches());
    ctx.ask = [](int, const std::string&) { return false; };
    ctx.message = [this](const std::string& m) { app_.melden(m); };
    chart::GivenCharts quelle(a, &b);
    ctx.source = &quelle;
    return chart::composite_chart(c, chart::typ::Composite, ctx) == 1;
  };
  // The old values let the change check after the dialog mark the document modified only when a
  // sex was actually changed.
  const std::int16_t vorher_a = a.daten.Geschlecht, vorher_b = b.daten.Geschlecht;
  partner_deutung_dlg dlg(a, b, std::move(u), this);
  if (partner_dialog_ausfuehren(dlg) != QDialog::Accepted) return;
  // The sexes chosen belong to the charts: the document has changed.
  if (a.daten.Geschlecht != vorher_a || b.daten.Geschlecht != vorher_b)
    k->view()->document->ws->set_modified(true);
  std::string pfad;
  {
    WarteZeiger warten;
    const std::vector<int> selected = chart::selected_bodies(app_.programm.body_switches());
    const texts::RahmenDaten d = texts::rahmen_daten(app_.programm, app_.orben, selected);
    texts::text_kontext kontext(std::filesystem::current_path(),
                                [this](const std::string& m) { app_.melden(m); });
    // The composite chart from the dialog goes into the text together with both charts.
    pfad = texts::partner_deutung(kontext, a, b, dlg.composite(), d, deutung_params(app_.programm),
                                  texts::dokumente_ordner());
  }
  if (pfad.empty()) return;
  // The same hand-off to the word processor as in the other two commands.
  texts::TextprogrammUmfeld tu = textprogramm_umfeld();
  texts::rtf_oeffnen(tu, pfad);
}

}  // namespace shell
