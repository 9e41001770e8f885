// The main window: the multiple-document area with the chart windows, menus, tool bar,
// selection bar, status bar with its clock, and the routing of the commands.
#pragma once

#include <QMainWindow>
#include <QPoint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <span>

#include "chart/horoskop.h"
#include "shell/chart_view.h"
#include "shell/chart_window.h"
#include "shell/commands.h"
#include "shell/ereignis_steuer.h"
#include "shell/konstellation_suche.h"

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

#include "shell/dialoge/aaf_dialoge.h"
#include "shell/dialoge/daten_druck.h"
#include "shell/dialoge/eing_geburtsdeutung.h"
#include "shell/dialoge/grafik_druck.h"
#include "shell/dialoge/trandeut.h"
#include "shell/dialoge/zusatz_listen.h"
#include "shell/korrektur_dlg.h"
#include "shell/partner_dialog.h"
#include "texts/textprogramm.h"
#include "views/hover_field.h"

namespace shell {

class Anwendung;
struct Dokument;

class Hauptfenster : public QMainWindow {
  Q_OBJECT
 public:
  explicit Hauptfenster(Anwendung& app);
  ~Hauptfenster() override;

  // Placement from the profile, shown, maximised when stored so.
  void zeigen();
  // The document's charts changed: views, selectors, titles and command states.
  void auffrischen();
  // A new or opened document gets its wheel window; an open one is shown.
  void dokument_neu(Dokument* d);
  void dokument_zeigen(Dokument* d);
  void dokument_geschlossen(Dokument* d);
  QList<ChartWindow*> fenster_von(const Dokument* d) const;
  // The event control of a document: opened or refilled with the event selected.
  void ereignis_zeigen(Dokument* d, const chart::ereignis& e);
  void verschieben_auffrischen();
  bool wird_geschlossen() const { return geschlossen_; }
  void titel_auffrischen();
  void zuletzt_auffrischen();

  QAction* aktion(Command id) const;
  ChartWindow* aktives_kind() const;
  QList<ChartWindow*> kinder() const;
  // "Horoskop &Grafik": activates the wheel window or opens one; likewise the other kinds.
  ChartWindow* grafik_oeffnen() { return ansicht_oeffnen(ViewKind::Wheel); }
  ChartWindow* ansicht_oeffnen(ViewKind art);
  // "Liste - Übersicht": the dialog "Listen-Übersichten", then the list in the lists view.
  void listen_uebersicht();
  // The document's list for `radix` (null: the active window's first chart) in its lists
  // view, opened when needed; without settings the dialog first. Null when no list was made.
  ChartWindow* liste_oeffnen(Dokument* d, chart::horoskop* radix = nullptr);
  // "AAF Export" of the active lists view's transit list.
  void listen_export();
  // The export file dialog of "AAF Export"; tests answer it.
  std::function<std::optional<dialoge::aaf_ziel>(QWidget*, const chart::horoskop&,
                                                 const std::filesystem::path&)>
      aaf_ziel_waehlen = dialoge::aaf_datei_waehlen;
  // The dialog run; tests answer it.
  std::function<int(dialoge::zusatz_listen&)> listen_dialog_ausfuehren =
      [](dialoge::zusatz_listen& d) { return d.exec(); };
  // "Radix Interpretation": the birth interpretation of the active window's first chart as a
  // document, handed to the word processor.
  void radix_deutung();
  // "Textprogramm einrichten": the interactive search for a word processor.
  void textprogramm_einrichten();
  // "Jahresvorschau": the dialog "Transit Deutung", the transit search in its preview form
  // and the document, handed to the word processor.
  void jahresvorschau();
  // "Partner Deutung": the partner interpretation of the active window's two charts with the
  // composite of the dialog, handed to the word processor.
  void partner_deutung();
  std::function<int(dialoge::trandeut&)> vorschau_dialog_ausfuehren = [](dialoge::trandeut& d) {
    return d.exec();
  };
  std::function<int(partner_deutung_dlg&)> partner_dialog_ausfuehren = [](partner_deutung_dlg& d) {
    return d.exec();
  };
  // "Horoskop korrigieren": the correction dialog on the current birth chart (or the one the
  // current chart was derived from); its result becomes the current chart and is stored.
  void korrigieren();
  std::function<int(korrektur_dlg&)> korrektur_dialog_ausfuehren = [](korrektur_dlg& d) {
    return d.exec();
  };
  // A click on a symbol of a birth chart: its single-topic text in the interpretation view
  // (one window, re-used).
  void einzel_deutung(ChartView* von, const views::SymbolTopic& topic);
  // The dialog run, the file chooser of the search and the start of the word processor; tests
  // answer and record them.
  std::function<int(dialoge::eing_geburtsdeutung&)> deutung_dialog_ausfuehren =
      [](dialoge::eing_geburtsdeutung& d) { return d.exec(); };
  std::function<QString(const QString& titel, const QString& start)> programm_waehlen;
  std::function<bool(const std::filesystem::path& program, const std::string& argv0,
                     const std::vector<std::string>& args, std::string& fehler)>
      programm_starten = texts::programm_starten;
  // "Konstellation suchen" on the document's current pair; tests answer its dialogs.
  void konstellation_suchen();
  KonstellationsSuche konstellation;
  // The active chart window's popup menu, as it would open.
  QMenu* kontextmenu_bauen(Popup menu);

  // The clock: a tick every 5, 15 or 60 seconds makes or updates the clock chart.
  void uhr_starten(int sekunden);
  void uhr_aus();
  bool uhr_laeuft() const;
  void uhr_tick();
  const chart::horoskop* uhr_horoskop() const { return uhr_horoskop_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  // A ".tvc" file dropped on the window is opened.
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  // The command handlers and rules reach into the window.
  friend std::span<const CommandRow> command_table();
  friend struct CommandHandlers;

  void aktionen_bauen();
  void menus_bauen();
  void menu_128();
  void menu_fuer(ViewKind art);
  // "&Fenster": the window commands and one entry per open chart window.
  void fenster_menu_bauen();
  void fenster_liste_auffrischen();
  void hinzufuegen(QWidget* ziel, std::span<const Command> ids);
  void hinzufuegen(QWidget* ziel, std::initializer_list<Command> ids) {
    hinzufuegen(ziel, std::span<const Command>(ids.begin(), ids.size()));
  }
  CommandState befehl_zustand() const;
  void zustand_auffrischen();
  void rad_drucken(bool vorschau);
  void rad_befehl(Command id);
  void ereignis_befehl(bool (ereignis_steuer::*was)());
  void ereignissteuerung();
  void nach(bool geaendert);
  document::Workspace* ws() const;
  void neues_fenster();
  void v3_import();
  void aaf_export();
  bool listen_dialog(Dokument* d, chart::horoskop& radix);
  chart::horoskop* listen_radix(Dokument* d);
  void liste_drucken(bool vorschau);
  void auswahl_fuellen();
  void kind_aktiviert(QMdiSubWindow* w);
  void modus_setzen(ChartMode m);
  ChartView* ansicht_neu(ViewKind art);
  ChartWindow* fenster_erzeugen(Dokument* d, ViewKind art, ChartWindow* vorlage);
  SteuerRueckrufe steuer_rueckrufe(Dokument* d);
  std::function<void(const std::string&)> meldung();
  texts::TextprogrammUmfeld textprogramm_umfeld();
  ChartWindow* deutung_fenster(Dokument* d, ChartWindow* von);
  void einstellungen();
  void orben();
  void darstellung();
  void sichern();
  void aaf_import();
  void verschieben_oeffnen();
  void auswahl(int welche, int index);
  void oeffnen();
  void info();

  Anwendung& app_;
  QMdiArea* mdi_;
  QToolBar* symbolleiste_;
  QToolBar* auswahlleiste_;
  QComboBox* auswahl_[2];
  views::HoverField* symbolzeile_;
  QLabel* uhr_;
  QTimer* uhr_timer_;
  QTimer* uhr_397_;
  int uhr_sekunden_ = 0;
  chart::horoskop* uhr_horoskop_ = nullptr;
  Dokument* uhr_dokument_ = nullptr;
  std::optional<ViewKind> menu_art_;
  QMenu* zuletzt_menu_ = nullptr;
  QMenu* fenster_menu_ = nullptr;
  std::map<Command, QAction*> aktionen_;
  bool ohne_dokument_menu_ = false;
  bool menus_gebaut_ = false;
  bool geschlossen_ = false;  // the save question was answered
  dialoge::WheelPrinter drucker_;
  dialoge::DataPrinter daten_drucker_;
};

}  // namespace shell
