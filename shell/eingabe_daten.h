// The input sheet "Eingabe-Daten" ("Ereignis-Daten" for an event): the base data of a chart
// with the typed-input rules of each field, the recent lists and the atlas look-up.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "chart/horoskop.h"
#include "document/zone_derivation.h"
#include "places/terrava.h"
#include "settings/lr_listen.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace shell {

// The text fields of the input sheets hold 50 characters.
inline constexpr int kFieldWidth = 50;
// A field's text as it is stored: its first kFieldWidth characters.
std::string field_text(const QString& text);

// The date text of the sheet's date field: with the Julian marker for a Julian record.
QString datum_mit_kalender(const chart::grund_daten& d);

// Keeps only the characters a field lets through while typing.
void filter_setzen(QLineEdit* feld, bool (*accepts)(char));

// The typed fields the input sheets check again on OK.
enum class Feld { Name, Datum, VorDem, Zeit, Zone, Laenge, Breite };
// What a sheet says when OK finds the field unreadable: its label and what it takes.
std::string feld_meldung(Feld f);
// Shows `text` through `meldung`, or in a message box over `eltern` without one; then the
// field takes the focus with its text selected.
void feld_fehler(QWidget* eltern, const std::function<void(const std::string&)>& meldung,
                 QWidget* feld, const std::string& text);

// "TR-Länder-Liste": the country tree of the atlas; the chosen country code, or nothing.
std::optional<std::string> land_waehlen(QWidget* parent, const std::string& landliste,
                                        const std::string& atlas_wurzel,
                                        const std::function<void(const std::string&)>& meldung);

// What the sheet needs from the program.
struct EingabeUmfeld {
  storage::lr_eingab* eingaben = nullptr;
  storage::lr_orte* orte = nullptr;
  places::atlas_einstellungen atlas;
  std::string landliste = "LandList98.txt";
  std::string computer_land;          // shown when the chart has no country
  chart::grund_daten hier_und_jetzt;  // present moment at the computer location
  std::function<chart::grund_daten()> hier_und_jetzt_holen;
  std::function<void(const std::string&)> meldung;
  // "Datenbank": the browser with the name typed; the chosen row's input data, or nothing.
  std::function<std::optional<chart::grund_daten>(const std::string& name)> datenbank;
};

class EingabeDaten : public QDialog {
  Q_OBJECT
 public:
  EingabeDaten(const chart::grund_daten& vorgabe, bool ereignis, EingabeUmfeld umfeld,
               QWidget* parent = nullptr);
  // The fields taken over as on OK.
  chart::grund_daten daten() const;
  // OK: every field is read again; the first one that does not read keeps the sheet open
  // with its message and the focus.
  void accept() override;

  // Field checks as on leaving a field; false when the field refused its text.
  bool datum_pruefen();
  bool zeit_pruefen();
  bool zone_pruefen();
  bool laenge_pruefen();
  bool breite_pruefen();
  void ortszeit();
  void atlas_suchen();
  void hier_und_jetzt();

 protected:
  bool eventFilter(QObject* obj, QEvent* ev) override;

 private:
  void fuellen(const chart::grund_daten& d);
  void atlas_knopf_pruefen();
  void land_liste();
  void namen_fuellen();
  void orte_fuellen();
  bool feld_pruefen(QLineEdit* feld,
                    const std::function<std::optional<std::string>(const std::string&)>& lesen);
  // The first field OK refuses, with its message.
  std::optional<std::pair<QWidget*, Feld>> erster_fehler() const;

  EingabeUmfeld umfeld_;
  chart::grund_daten d_;  // keeps what the sheet does not show (place code)
  QComboBox* name_;
  QButtonGroup* geschlecht_;
  QLineEdit* datum_;
  QCheckBox* gregorianisch_;
  QLineEdit* zeit_;
  QLineEdit* zone_;
  QRadioButton* ost_;
  QRadioButton* west_;
  QComboBox* ort_;
  QLineEdit* land_;
  QLineEdit* laenge_;
  QLineEdit* breite_;
  QLineEdit* text1_;
  QLineEdit* text2_;
  QPushButton* atlas_;
  double zeit_wert_ = 0, zone_wert_ = 0, laenge_wert_ = 0, breite_wert_ = 0;
  bool gregorianisch_wert_ = true;
  // Leaving the date field reset an unreadable date to today: OK says so once before it
  // takes that date.
  bool datum_ersetzt_ = false;

  // The calendar in force and how the zone difference came about (eingabe_zeit.cpp).
 public:
  void kalender_zeigen();
  void herleitung_zeigen();
  // Before OK: a clock time skipped or repeated at a change of the place's zone asks which
  // zone is meant; false when the user cancels.
  bool zeit_eindeutig_machen();

 private:
  void zeit_hinweise_aufbauen(QVBoxLayout* haupt);
  void gregorianisch_umschalten(bool an);
  const document::ZoneHistory* zonen_verlauf();
  QLabel* kalender_ = nullptr;
  QLabel* kalender_hinweis_ = nullptr;
  QLabel* herleitung_ = nullptr;
  std::optional<document::ZoneHistory> verlauf_;
  std::string verlauf_schluessel_;  // the place the history was looked up for
  std::string zeit_geklaert_;       // date, time and place whose double reading was settled
};

// Message boxes and the place choice "TR-Ort auswählen" for the atlas look-up.
class AtlasDialoge : public places::atlas_ui {
 public:
  explicit AtlasDialoge(QWidget* parent, std::function<void(const std::string&)> meldung)
      : parent_(parent), meldung_(std::move(meldung)) {}
  void meldung(const std::string& text) override;
  std::optional<std::size_t> ort_waehlen(const std::vector<places::ort_treffer>& treffer) override;

 private:
  QWidget* parent_;
  std::function<void(const std::string&)> meldung_;
};

}  // namespace shell
