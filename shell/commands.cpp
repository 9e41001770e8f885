/*
 * Builds the table behind the menus, toolbar and shortcuts: one static row per Command with its
 * menu text, handler, enable rule, check kind, check rule, shortcut and standard icon. Enable and
 * check rules are plain functions of a CommandState snapshot, which also carries the active view.
 * Check rules return nullopt to leave a mark as it stands. Most handlers act on the main window by
 * passing the result of a workspace call to nach. The derived-chart rows share one template
 * handler. command_row finds a row by its id.
 */
#include "shell/commands.h"

#include <QMdiArea>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <array>
#include <cstdint>

#include "chart/calc.h"
#include "shell/anwendung.h"
#include "shell/chart_window.h"
#include "shell/dialoge/aaf_dialoge.h"
#include "shell/dialoge/db3_import.h"
#include "shell/hauptfenster.h"

namespace shell {
namespace {

using C = Command;
using S = CommandState;
using H = Hauptfenster;

// The data commands open the data view on their own table.
void daten_modus(H& w, int table_mode) {
  // If ansicht_oeffnen yields no window, no table is set. Because set_table_mode stores the mode
  // in the document, the other data views of that document follow at their next paint.
  if (ChartWindow* k = w.ansicht_oeffnen(ViewKind::Data)) k->view()->set_table_mode(table_mode);
}

// ----- enabled rules

bool document(const S& s) {
  // The rules from has_first on add this document test to their own flag, so a flag alone never
  // enables them while no document is active.
  return s.document;
}
// This rule and second_editable use the snapshot flag alone, without the document test of the
// rules after them.
bool first_editable(const S& s) {
  return s.first_editable;
}
bool second_editable(const S& s) {
  return s.second_editable;
}
bool has_first(const S& s) {
  return s.document && s.has_first;
}
bool has_second(const S& s) {
  return s.document && s.has_second;
}
// Both slots must be filled. distinct_pair asks more: the snapshot's own flag for a pair of two
// different charts, which Partner Deutung requires.
bool has_pair(const S& s) {
  return s.document && s.has_first && s.has_second;
}
bool distinct_pair(const S& s) {
  return s.document && s.distinct_pair;
}
// derive_from_first gates the rows that derive from the first chart (1->1 and 1->2), and
// derive_from_second gates the 2->2 rows.
bool derive_from_first(const S& s) {
  return s.document && s.derive_from_first;
}
bool derive_from_second(const S& s) {
  return s.document && s.derive_from_second;
}
bool event_control(const S& s) {
  return s.event_control;
}
bool undo(const S& s) {
  return s.undo;
}
bool child(const S& s) {
  // child accepts an active window of any kind. wheel further needs the view to have built a
  // wheel, which it does only for kinds other than Data, Lists and Interpretation.
  return s.view != nullptr;
}
bool document_child(const S& s) {
  return s.document && s.view != nullptr;
}
bool wheel(const S& s) {
  return s.view != nullptr && s.view->wheel() != nullptr;
}
// The wheel, the data view and the lists view print.
bool document_printable(const S& s) {
  // An interpretation view has none of the three printable widgets, so printing is off while it is
  // active.
  return s.document && (wheel(s) || (s.view != nullptr &&
                                     (s.view->daten() != nullptr || s.view->liste() != nullptr)));
}

// "AAF Export" of the lists view: only a transit list.
bool transit_list_shown(const S& s) {
  // list_chart_valid writes its message into the list when the list's chart has left the document.
  // Requiring an empty message keeps the export off for such a list, and only transit content
  // enables it.
  return s.document && s.view != nullptr && s.view->liste() != nullptr &&
         s.view->list_chart != nullptr && s.view->liste()->message().isEmpty() &&
         s.view->liste()->content().transit();
}

// ----- check rules

std::optional<bool> house_system(const S& s, C id) {
  // The row's offset from KochHouses in the Command numbering is compared with the active house
  // system. The three house rows must therefore stay consecutive, in the workspace's order. Their
  // handlers pass the same offset to toggle_house_system and then call auffrischen. Without a
  // document every house mark is false.
  return s.document && s.house_system == number(id) - number(C::KochHouses);
}
// The active window's mode; without one the marks stay.
std::optional<bool> mode(const S& s, C id) {
  if (s.view == nullptr) return std::nullopt;
  // This uses the same offset scheme: a mode row's distance from ModeFirst must equal the integer
  // value of the ChartMode its handler sets.
  return number(id) - number(C::ModeFirst) == static_cast<int>(s.view->mode);
}
std::optional<bool> wheel_mark(const S& s, C id) {
  if (s.view == nullptr) return std::nullopt;
  // The view answers from the wheel's aspect filter and from its own panel field, which may be
  // newer than the wheel's.
  return s.view->checked(id);
}

}  // namespace

// Handlers that are templates: the friend function's lambdas cannot be.
struct CommandHandlers {
  // The template arguments are the chart type and the from and to slots passed to new_chart.
  // Derived12Solar runs new_chart(Solar, 0, 1), and CompositeToSecond runs new_chart(Composite, 0,
  // 1). As with the lambda rows, the result goes to nach.
  template <int type, int from, int to>
  static void derive(Hauptfenster& w, Command) {
    w.nach(w.ws()->new_chart(type, from, to));
  }
};

// The rows form a function-local static array that is built on the first call and lives for the
// whole run, so every span returned stays valid. The columns are id, menu text, handler, enable
// rule, check kind, check rule, shortcut and icon; a row that stops early leaves the rest to
// CommandRow's defaults. Some menu texts repeat, such as the derived-chart names and the list rows
// for both slots. The id, not the text, tells the rows apart, and command_row relies on that.
std::span<const CommandRow> command_table() {
  using K = QKeySequence;
  using P = QStyle;
  // Rule rows take their mark from the check rule in the next column. Toggle rows, the three bars,
  // read their own action's checked state in the handler to show or hide the bar. Program rows,
  // the clock intervals, have no check rule in this table.
  const auto rule = Check::Rule;
  // clang-format off
  static const CommandRow rows[] = {
    // Application and files.
    {C::New, "&Neu", [](H& w, C) { w.app_.neues_dokument(); }, nullptr, Check::None, nullptr, K::New, P::SP_FileIcon},
    {C::Open, "Ö&ffnen...", [](H& w, C) { w.oeffnen(); }, nullptr, Check::None, nullptr, K::Open, P::SP_DialogOpenButton},
    {C::Close, "S&chließen", [](H& w, C) { if (ChartWindow* k = w.aktives_kind()) k->close(); }, child, Check::None, nullptr, K::Close},
    {C::Save, "&Speichern", [](H& w, C) { w.app_.speichern(false); }, document, Check::None, nullptr, K::Save, P::SP_DialogSaveButton},
    {C::SaveAs, "Speichern &unter...", [](H& w, C) { w.app_.speichern(true); }, document},
    {C::PrintSetup, "Drucker&einrichtung...", [](H& w, C) { w.drucker_.page_setup(&w); }},
    {C::Print, "&Drucken...", [](H& w, C) { w.rad_drucken(false); }, document_printable, Check::None, nullptr, K::Print, P::SP_FileDialogDetailedView},
    {C::PrintPreview, "Seitenansic&ht", [](H& w, C) { w.rad_drucken(true); }, document_printable},
    {C::Exit, "&Beenden", [](H& w, C) { w.close(); }},
    {C::About, "Inf&o über Vireon...", [](H& w, C) { w.info(); }, nullptr, Check::None, nullptr, K::UnknownKey, P::SP_MessageBoxQuestion},
    // Document.
    {C::GeneralSettings, "Allgemeine Einstellungen", [](H& w, C) { w.einstellungen(); }, document},
    {C::AspectsAndOrbs, "Aspekte und Orben", [](H& w, C) { w.orben(); }, document},
    {C::DisplayAndColours, "Darstellung und Farben", [](H& w, C) { w.darstellung(); }, document},
    {C::ChangeFirst, "Ändern 1. Horoskop", [](H& w, C) { w.nach(w.ws()->edit(0)); }, first_editable},
    {C::ChangeSecond, "Ändern 2. Horoskop", [](H& w, C) { w.nach(w.ws()->edit(1)); }, second_editable},
    {C::CorrectChart, "Horoskop korrigieren", [](H& w, C) { w.korrigieren(); }, document},
    {C::SearchConstellation, "Konstellation suchen", [](H& w, C) { w.konstellation_suchen(); }, has_pair},
    {C::NewEvent, "Neues Ereignis eingeben", [](H& w, C) { w.nach(w.ws()->new_event()); }, document},
    {C::EventFromDatabase, "Neues Ereignis aus Datenbank", [](H& w, C) { w.nach(w.ws()->event_from_database()); }, document},
    {C::DeleteCurrentEvent, "aktuelles Ereignis löschen", [](H& w, C) { w.ereignis_befehl(&ereignis_steuer::aktuelles_loeschen); }, event_control},
    {C::ChangeCurrentEvent, "aktuelles Ereignis ändern", [](H& w, C) { w.ereignis_befehl(&ereignis_steuer::aktuelles_aendern); }, event_control},
    {C::EventControl, "&Ereignissteuerung", [](H& w, C) { w.ereignissteuerung(); }, document},
    {C::HereAndNow, "&Hier und Jetzt", [](H& w, C) { w.nach(w.ws()->here_and_now()); }, document},
    {C::KochHouses, "Koch Häuser", [](H& w, C id) { w.ws()->toggle_house_system(number(id) - number(C::KochHouses)); w.auffrischen(); }, document, rule, house_system},
    {C::PlacidusHouses, "Placidus Häuser", [](H& w, C id) { w.ws()->toggle_house_system(number(id) - number(C::KochHouses)); w.auffrischen(); }, document, rule, house_system},
    {C::ThirtyDegreeHouses, "30 Grad Häuser", [](H& w, C id) { w.ws()->toggle_house_system(number(id) - number(C::KochHouses)); w.auffrischen(); }, document, rule, house_system},
    {C::NewFirstRadix, "&Neues 1. Radix eingeben", [](H& w, C) { w.nach(w.ws()->new_radix(0)); }, document},
    {C::NewSecondRadix, "Neues 2. Radix eingeben", [](H& w, C) { w.nach(w.ws()->new_radix(1)); }, document},
    {C::FirstFromDatabase, "Neues 1. Horoskop aus &Datenbank", [](H& w, C) { w.nach(w.ws()->from_database(0)); }, document},
    {C::SecondFromDatabase, "Neues 2. Horoskop aus Datenbank", [](H& w, C) { w.nach(w.ws()->from_database(1)); }, document},
    {C::Derived11Personar, "Personar", CommandHandlers::derive<chart::typ::Personar, 0, 0>, derive_from_first},
    {C::Derived11Solar, "Solar", CommandHandlers::derive<chart::typ::Solar, 0, 0>, derive_from_first},
    {C::Derived11Lunar, "Lunar", CommandHandlers::derive<chart::typ::Lunar, 0, 0>, derive_from_first},
    {C::Derived11Composite, "Composite", CommandHandlers::derive<chart::typ::GroupComposite, 0, 0>, derive_from_first},
    {C::Derived11Combine, "Kombin", CommandHandlers::derive<chart::typ::GroupCombine, 0, 0>, derive_from_first},
    {C::Derived12Personar, "Personar", CommandHandlers::derive<chart::typ::Personar, 0, 1>, derive_from_first},
    {C::Derived12Solar, "Solar", CommandHandlers::derive<chart::typ::Solar, 0, 1>, derive_from_first},
    {C::Derived12Lunar, "Lunar", CommandHandlers::derive<chart::typ::Lunar, 0, 1>, derive_from_first},
    {C::Derived12Composite, "Composite", CommandHandlers::derive<chart::typ::GroupComposite, 0, 1>, derive_from_first},
    {C::Derived12Combine, "Kombin", CommandHandlers::derive<chart::typ::GroupCombine, 0, 1>, derive_from_first},
    {C::Derived22Personar, "Personar", CommandHandlers::derive<chart::typ::Personar, 1, 1>, derive_from_second},
    {C::Derived22Solar, "Solar", CommandHandlers::derive<chart::typ::Solar, 1, 1>, derive_from_second},
    {C::Derived22Lunar, "Lunar", CommandHandlers::derive<chart::typ::Lunar, 1, 1>, derive_from_second},
    {C::Derived22Composite, "Composite", CommandHandlers::derive<chart::typ::GroupComposite, 1, 1>, derive_from_second},
    {C::Derived22Combine, "Kombin", CommandHandlers::derive<chart::typ::GroupCombine, 1, 1>, derive_from_second},
    {C::CompositeToFirst, "Composite aus 1 und 2  -> 1", CommandHandlers::derive<chart::typ::Composite, 0, 0>, has_pair},
    {C::CombineToFirst, "Kombin aus 1 und 2  -> 1", CommandHandlers::derive<chart::typ::Combine, 0, 0>, has_pair},
    {C::CompositeToSecond, "Composite aus 1 und 2  -> 2", CommandHandlers::derive<chart::typ::Composite, 0, 1>, has_pair},
    {C::CombineToSecond, "Kombin aus 1 und 2  -> 2", CommandHandlers::derive<chart::typ::Combine, 0, 1>, has_pair},
    {C::FirstToTop, "aktuelles Horoskop auf 1. Stelle", [](H& w, C) { w.nach(w.ws()->move_to_front(0)); }, has_first},
    {C::SecondToTop, "aktuelles Horoskop auf 1. Stelle", [](H& w, C) { w.nach(w.ws()->move_to_front(1)); }, has_second},
    {C::RemoveFirst, "aktuelles Horoskop aus Liste löschen", [](H& w, C) { w.nach(w.ws()->delete_from_list(0)); }, has_first},
    {C::RemoveSecond, "aktuelles Horoskop aus Liste löschen", [](H& w, C) { w.nach(w.ws()->delete_from_list(1)); }, has_second},
    {C::Undo, "&Rückgängig", [](H& w, C) { w.nach(w.ws()->undo()); }, undo, Check::None, nullptr, K::Undo},
    {C::Backup, "Daten und Einstellungen &sichern", [](H& w, C) { w.sichern(); }, document},
    {C::ImportVersion3, "Datenbank Vers.3 &importieren", [](H& w, C) { w.v3_import(); }, document},
    {C::AafImport, "AAF Import", [](H& w, C) { w.aaf_import(); }, document},
    {C::AafExport, "AAF E&xport", [](H& w, C) { w.aaf_export(); }, has_first},
    {C::AafListExport, "AAF Export", [](H& w, C) { w.listen_export(); }, transit_list_shown},
    // Frame: views, texts, clock and bars.
    {C::Wheel, "Horoskop &Grafik", [](H& w, C) { w.grafik_oeffnen(); }, document},
    {C::ChartData, "Horoskop-Daten", [](H& w, C) { w.ansicht_oeffnen(ViewKind::Data); }, document},
    {C::PlanetPositions, "&Planetenpositionen", [](H& w, C) { daten_modus(w, 1); }, document},
    {C::Elements, "&Elemente", [](H& w, C) { daten_modus(w, 2); }, document},
    {C::Aspects, "&Aspekte", [](H& w, C) { daten_modus(w, 3); }, document},
    {C::HalfSums, "&Halbsummen", [](H& w, C) { daten_modus(w, 4); }, document},
    {C::HalfSumTree, "Halbsummen&baum", [](H& w, C) { daten_modus(w, 5); }, document},
    {C::ListOverview, "&Liste - Übersicht", [](H& w, C) { w.listen_uebersicht(); }, document},
    {C::Lists, "&Listen", [](H& w, C) { w.ansicht_oeffnen(ViewKind::Lists); }, document},
    {C::RadixInterpretation, "Radix Interpretation", [](H& w, C) { w.radix_deutung(); }, has_first},
    {C::YearPreview, "Jahresvorschau", [](H& w, C) { w.jahresvorschau(); }, has_first},
    {C::PartnerInterpretation, "Partner Deutung", [](H& w, C) { w.partner_deutung(); },
     distinct_pair},
    {C::TextProgramSetup, "Textprogramm einrichten", [](H& w, C) { w.textprogramm_einrichten(); }},
    {C::Clock5, "alle 5 Sekunden", [](H& w, C) { w.uhr_starten(5); }, document, Check::Program},
    {C::Clock15, "alle 15 Sekunden", [](H& w, C) { w.uhr_starten(15); }, document, Check::Program},
    {C::Clock60, "jede Minute", [](H& w, C) { w.uhr_starten(60); }, document, Check::Program},
    {C::ClockOff, "Uhr  AUS", [](H& w, C) { w.uhr_aus(); }, document},
    {C::SelectionBar, "Aus&wahlleiste", [](H& w, C id) { w.auswahlleiste_->setVisible(w.aktion(id)->isChecked()); }, nullptr, Check::Toggle},
    {C::ToolBar, "&Symbolleiste", [](H& w, C id) { w.symbolleiste_->setVisible(w.aktion(id)->isChecked()); }, nullptr, Check::Toggle},
    {C::StatusBar, "S&tatusleiste", [](H& w, C id) { w.statusBar()->setVisible(w.aktion(id)->isChecked()); }, nullptr, Check::Toggle},
    // Child window: chart modes and shifting.
    {C::ModeFirst, "&1. Horoskop", [](H& w, C) { w.modus_setzen(ChartMode::First); }, child, rule, mode},
    {C::ModeSecond, "&2. Horoskop", [](H& w, C) { w.modus_setzen(ChartMode::Second); }, child, rule, mode},
    {C::ModeInside, "1. und 2. &ineinander", [](H& w, C) { w.modus_setzen(ChartMode::Inside); }, child, rule, mode},
    {C::ModeSide, "1. und 2. &nebeneinander", [](H& w, C) { w.modus_setzen(ChartMode::Side); }, child, rule, mode},
    {C::ModeReversed, "1. und 2. &umgekehrt", [](H& w, C) { w.modus_setzen(ChartMode::Reversed); }, child, rule, mode},
    {C::ShiftChart, "Horoskop verschieben", [](H& w, C) { w.verschieben_oeffnen(); }, document_child},
    // Wheel: which aspects are drawn and the side panels, carried out by the active wheel.
    {C::AllAspects, "alle Aspekte zeichnen", [](H& w, C id) { w.rad_befehl(id); }, wheel, rule, wheel_mark},
    {C::NoAspects, "keine Aspekte zeichnen", [](H& w, C id) { w.rad_befehl(id); }, wheel, rule, wheel_mark},
    {C::MainAspects, "nur Hauptwinkel (Con - Sxt)", [](H& w, C id) { w.rad_befehl(id); }, wheel, rule, wheel_mark},
    {C::MinorAspects, "nur Nebenwinkel", [](H& w, C id) { w.rad_befehl(id); }, wheel, rule, wheel_mark},
    {C::TensionAspects, "nur Spannungswinkel", [](H& w, C id) { w.rad_befehl(id); }, wheel, rule, wheel_mark},
    {C::HarmonicAspects, "nur harmonische Winkel", [](H& w, C id) { w.rad_befehl(id); }, wheel, rule, wheel_mark},
    {C::QAspects, "nur Q-Winkel", [](H& w, C id) { w.rad_befehl(id); }, wheel, rule, wheel_mark},
    {C::PanelPositions, "Planetenpositionen", [](H& w, C id) { w.rad_befehl(id); }, wheel, rule, wheel_mark},
    {C::PanelElementCount, "Elemente Auszählung", [](H& w, C id) { w.rad_befehl(id); }, wheel, rule, wheel_mark},
    {C::PanelElementList, "Elemente Auflistung", [](H& w, C id) { w.rad_befehl(id); }, wheel, rule, wheel_mark},
    {C::PanelAspects, "Aspekte", [](H& w, C id) { w.rad_befehl(id); }, wheel, rule, wheel_mark},
    {C::PanelHalfSumTree, "Halbsummenbaum", [](H& w, C id) { w.rad_befehl(id); }, wheel, rule, wheel_mark},
    {C::PanelElementCount2, "Elemente 2 Auszählung", [](H& w, C id) { w.rad_befehl(id); }, wheel, rule, wheel_mark},
    {C::PanelElementList2, "Elemente 2 Auflistung", [](H& w, C id) { w.rad_befehl(id); }, wheel, rule, wheel_mark},
    {C::PanelHalfSumTree2, "Halbsummenbaum 2 -> 1", [](H& w, C id) { w.rad_befehl(id); }, wheel, rule, wheel_mark},
    // Windows.
    {C::NewWindow, "&Neues Fenster", [](H& w, C) { w.neues_fenster(); }, document},
    {C::Cascade, "Über&lappend", [](H& w, C) { w.mdi_->cascadeSubWindows(); }},
    {C::Tile, "&Nebeneinander", [](H& w, C) { w.mdi_->tileSubWindows(); }},
  };
  // clang-format on
  return rows;
}

const CommandRow& command_row(Command id) {
  const auto rows = command_table();
  const auto it =
      std::find_if(rows.begin(), rows.end(), [id](const CommandRow& r) { return r.id == id; });
  // The iterator found is dereferenced directly, so callers must pass an id that has a row.
  return *it;
}

}  // namespace shell
