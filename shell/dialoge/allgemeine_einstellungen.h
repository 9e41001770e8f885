// "Allgemeine Einstellungen": the program parameters on the pages "Astrologie Parameter",
// "Planeten Parameter" and "Programm Parameter"; OK writes "pparam.ini".
#pragma once

#include <QDialog>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "settings/programm_para.h"
#include "shell/dialoge/gemeinsam.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace dialoge {

struct EinstellungenUmfeld {
  Meldung meldung;
  // "Orts-Koordinaten": the atlas look-up of place and country with the date and clock time
  // of the present-moment data. On success it fills place (atlas spelling), country,
  // longitude and latitude (d.mm) and the zone difference, and the caller makes that zone
  // difference the one of the present-moment data too.
  std::function<bool(std::string& ort, std::string& land, double& laenge, double& breite,
                     double& zeit_diff)>
      orts_koordinaten;
  // "LL": the country list; the chosen country code, or nothing.
  std::function<std::optional<std::string>()> land_liste;
  // A folder chooser (title, start folder); nothing when cancelled. Empty: the platform's.
  std::function<std::optional<QString>(const QString& titel, const QString& start)>
      verzeichnis_waehlen;
  std::filesystem::path pparam_datei = "program/pparam.ini";
};

// Page numbers of the dialog.
enum einstellungen_seite : int { astrologie = 0, planeten = 1, programm = 2 };

// The rows of the planet page: bodies 0..15, Asc, MC.
inline constexpr std::array<int, 18> kPlanetenZeilen{0, 1,  2,  3,  4,  5,  6,  7,  8,
                                                     9, 10, 11, 12, 13, 14, 15, 23, 24};

class allgemeine_einstellungen : public QDialog {
  Q_OBJECT
 public:
  allgemeine_einstellungen(storage::programm_para& para, int seite, EinstellungenUmfeld umfeld,
                           QWidget* parent = nullptr);

  // Stores the pages into the parameters; false (with a message) when a field is out of range.
  bool uebernehmen();
  void accept() override;

  void ephemeriden_durchsuchen();
  void tr_durchsuchen();
  void orts_koordinaten();
  void land_liste();

 private:
  void zeigen();
  QWidget* astrologie_seite();
  QWidget* planeten_seite();
  QWidget* programm_seite();
  std::optional<QString> waehlen(const QString& titel, const QString& start);
  // A packed value (degrees or hours, then two digits each of minutes and seconds) within
  // ±grenze; otherwise the message names the field by `name` and it takes the focus.
  // `koordinate`: the limit of a longitude or latitude field, which also reads the form the
  // field shows (13o24'00"); 0 for a plain number.
  bool zahl_pruefen(QLineEdit* feld, const char* name, double grenze, double& wert,
                    int koordinate = 0);

  storage::programm_para& para_;
  EinstellungenUmfeld umfeld_;
  QTabWidget* seiten_;
  // Astrologie Parameter
  QButtonGroup* haus_;
  QButtonGroup* sonnenbogen_;
  QButtonGroup* orb_regel_;
  QCheckBox* sek_ort_;
  QLineEdit* hs_orb_;
  QCheckBox* taeger_;
  QCheckBox* elemente_;
  QCheckBox* spannung_;
  QCheckBox* hauswechsel_;
  QCheckBox* zeichenwechsel_;
  // Planeten Parameter, by row of kPlanetenZeilen (null where the row has no such field)
  std::array<QCheckBox*, 18> verwendet_{};
  std::array<QCheckBox*, 18> transit_{};
  std::array<QCheckBox*, 18> sekundaer_{};
  std::array<QSpinBox*, 18> element_{};
  std::array<QSpinBox*, 18> vorlauf_{};
  // Programm Parameter
  QLineEdit* ort_;
  QLineEdit* land_;
  QLineEdit* laenge_;
  QLineEdit* breite_;
  QLineEdit* zone_;
  QRadioButton* ost_;
  QRadioButton* west_;
  QLineEdit* name_;
  QLineEdit* ephem_;
  QLineEdit* tr_;
  QCheckBox* hier_jetzt_;
  QCheckBox* auto_speichern_;
};

// The command "Allgemeine Einstellungen": true after OK (the parameters changed and
// "pparam.ini" was written when it could be).
bool einstellungen_bearbeiten(QWidget* parent, storage::programm_para& para, int seite,
                              EinstellungenUmfeld umfeld);

// A packed d.mmss or h.mmss value as the fields show it: two decimals, four with seconds.
QString gepackt_text(double v);

}  // namespace dialoge
