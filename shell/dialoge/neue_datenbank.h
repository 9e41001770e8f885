// The database browser "Vireon Datenbank" (`neue_datenbank`) and its search
// selection "Datenbank Auswahl" (`datenbank_auswahl`). The list holds one page of rows; its
// own scroll bar spans the whole result, so the browser stays quick on any number of rows.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/orbs.h"
#include "chart/horoskop.h"
#include "settings/db_auswahl.h"
#include "shell/dialoge/gemeinsam.h"
#include "storage/browser.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTableView;

namespace dialoge {

// Kept for the whole run and shared by every opening of the browser (the application owns it).
struct browser_zustand {
  bool auswahl_ein = false;  // the search selection is switched on
  int auswahl_nr = 0;        // selection 0..9 last chosen
};

// What the browser needs from the program.
struct BrowserUmfeld {
  storage::datenbank* db = nullptr;
  const analysis::orben_para* orben = nullptr;  // orb table of method 0 (aspect conditions)
  analysis::OrbRule regel = analysis::OrbRule::larger;
  browser_zustand* zustand = nullptr;
  std::filesystem::path auswahl_verzeichnis = ".";  // where "db_ausw%d.ini" live
};

// The rows of one page.
class seiten_modell : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  void setzen(std::vector<chart::horos_kurz> zeilen, int spalten, int sortiert);
  const chart::horos_kurz* zeile(int r) const;
  int rowCount(const QModelIndex& = {}) const override;
  int columnCount(const QModelIndex& = {}) const override;
  QVariant data(const QModelIndex& i, int rolle) const override;
  QVariant headerData(int sektion, Qt::Orientation o, int rolle) const override;

 private:
  std::vector<chart::horos_kurz> zeilen_;
  int spalten_ = storage::kListenSpalten;
  int sortiert_ = 0;
};

class neue_datenbank : public QDialog {
  Q_OBJECT
 public:
  neue_datenbank(BrowserUmfeld umfeld, int tabelle, const QString& such_name,
                 QWidget* parent = nullptr);

  // After OK with a selected row: the row as a chart (an event chart from the event table).
  const std::optional<chart::horoskop>& ergebnis() const { return ergebnis_; }
  int tabelle() const { return tabelle_; }
  std::uint32_t oben() const { return oben_; }
  int zeilen_pro_seite() const { return pro_seite_; }
  const storage::db_browser& browser() const { return browser_; }
  QTableView* liste() const { return liste_; }
  QScrollBar* rollbalken() const { return rollen_; }

  void sortieren(int spalte);
  void tabelle_setzen(int tabelle);
  void auswahl_knopf();
  void loeschen();
  // Moves the top of the page to that row.
  void blaettern(std::uint32_t oben);
  void accept() override;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void abfrage();
  void name_suchen();
  void seite_fuellen();
  void name_getippt(const QString& text);
  void auswahl_text();
  void spalten_breiten();
  void seitengroesse();

  BrowserUmfeld umfeld_;
  browser_zustand eigener_zustand_;
  storage::db_browser browser_;
  storage::db_auswahl_data auswahl_;
  int tabelle_ = 0;
  int sortierung_ = 0;
  std::uint32_t oben_ = 0;
  int pro_seite_ = 1;
  bool abfrage_ok_ = false;
  std::optional<chart::horoskop> ergebnis_;

  QLineEdit* name_;
  QComboBox* typ_;
  QTableView* liste_;
  seiten_modell* modell_;
  QScrollBar* rollen_;
  QLabel* anzahl_;
  QPushButton* auswahl_knopf_;
};

class datenbank_auswahl : public QDialog {
  Q_OBJECT
 public:
  // Opens on selection `nr`, loaded from its file.
  datenbank_auswahl(int nr, std::filesystem::path verzeichnis, QWidget* parent = nullptr);
  int nummer() const { return nr_; }
  const storage::db_auswahl_data& auswahl() const { return a_; }
  void accept() override;

 private:
  void laden(int nr);
  void zeigen();
  void freigeben();

  std::filesystem::path verzeichnis_;
  int nr_ = 0;
  storage::db_auswahl_data a_;
  QComboBox* nummer_;
  std::array<QComboBox*, 2> planet_{}, ort_{}, partner_{};
  std::array<QComboBox*, 3> verknuepfung_{};
  QLineEdit* text1_;
  QLineEdit* text2_;
  std::array<QCheckBox*, analysis::kAspectCount> aspekte_{};
};

// The browser for the chart commands ("Neues 1./2. Horoskop aus Datenbank", the input
// sheet's "Datenbank" button, the new-document dialog's database choice): the chosen row,
// read as a chart, or nothing.
std::optional<chart::horoskop> horoskop_aus_datenbank(QWidget* parent, const BrowserUmfeld& umfeld,
                                                      int tabelle = 0,
                                                      const std::string& name = {});
// "Neues Ereignis aus Datenbank": the browser on the event table; the chosen event (a row of
// a chart table gives an event of that chart's data).
std::optional<chart::ereignis> ereignis_aus_datenbank(QWidget* parent, const BrowserUmfeld& umfeld,
                                                      const std::string& name = {});

}  // namespace dialoge
