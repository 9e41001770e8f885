// The input pages of the derived charts: "Eingabe Personar", "Eingabe Solar - Lunar
// Zusatzangaben" and "Composite - Kombin".
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "chart/horoskop.h"
#include "settings/lr_listen.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;

namespace shell {

// The message line of a page; without one a message box shows the text.
using Meldung = std::function<void(const std::string&)>;

// A place with the recent-places list: picking one copies Ort, Land, Länge and Breite.
class OrtFelder : public QGroupBox {
  Q_OBJECT
 public:
  OrtFelder(const QString& titel, const chart::geo_daten& vorgabe, storage::lr_orte* orte,
            QWidget* parent = nullptr);
  // False, with the field's message and the focus, when Länge or Breite does not read.
  bool pruefen(const Meldung& meldung);
  // The fields; Ort and Land cut to their stored width.
  chart::geo_daten ort() const;
  // Shows a place found elsewhere (the atlas, the country list).
  void setzen(const chart::geo_daten& g);
  void ort_fokus();

 private:
  chart::geo_daten d_;
  storage::lr_orte* orte_;
  QComboBox* ort_;
  QLineEdit* land_;
  QLineEdit* laenge_;
  QLineEdit* breite_;
};

// A new Personar chart chooses bodies (check boxes, `personar_mask`), an edited one its body
// (radio buttons, `personar`). The bodies are the selected ones but the first.
class EingabePersonar : public QDialog {
  Q_OBJECT
 public:
  EingabePersonar(const chart::horoskop& quelle, const std::vector<int>& koerper, bool aendern,
                  int personar, QWidget* parent = nullptr);
  std::uint32_t maske() const;
  int personar() const;
  void accept() override;

 private:
  std::vector<std::pair<int, QCheckBox*>> haken_;
  std::vector<std::pair<int, QRadioButton*>> knoepfe_;
};

// Solar: year and number of returns; Lunar: the date before which and the number of returns.
// Both: the place of residence.
class EingabeSolarLunar : public QDialog {
  Q_OBJECT
 public:
  EingabeSolarLunar(const chart::horoskop& quelle, const chart::horoskop& vorgabe, bool lunar,
                    storage::lr_orte* orte, QWidget* parent = nullptr, Meldung meldung = {});
  // `vorgabe` with the page's fields.
  chart::horoskop ergebnis() const { return h_; }
  void accept() override;

 private:
  chart::horoskop h_;
  bool lunar_;
  Meldung meldung_;
  QSpinBox* jahr_ = nullptr;
  QLineEdit* datum_ = nullptr;
  QSpinBox* anzahl_;
  OrtFelder* ort_;
};

// One member of a partnership group.
struct Mitglied {
  std::uint32_t id = 0;  // database id of the radix
  QString text;
};

// Name, texts and place; for group charts (types 4 and 5) also the members, picked from the
// radix charts of the document or from the database. Fewer than two members end as cancelled.
class EingabeComposite : public QDialog {
  Q_OBJECT
 public:
  EingabeComposite(const chart::horoskop& vorgabe, int calc_typ, std::vector<Mitglied> radixe,
                   std::function<std::optional<Mitglied>()> aus_datenbank, storage::lr_orte* orte,
                   QWidget* parent = nullptr, Meldung meldung = {});
  chart::horoskop ergebnis() const { return h_; }
  void accept() override;

 private:
  void hinzufuegen(const Mitglied& m);
  chart::horoskop h_;
  bool gruppe_;
  Meldung meldung_;
  QLineEdit* name_;
  QLineEdit* text1_;
  QLineEdit* text2_;
  OrtFelder* ort_;
  QListWidget* vorhanden_ = nullptr;
  QListWidget* partner_ = nullptr;
};

}  // namespace shell
