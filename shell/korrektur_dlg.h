// "Horoskop korrigieren": the birth-time correction of a birth chart from events of the
// person's life, drawn as a tree over the headless correction, and its parameter dialogs
// "Korrektur Methoden" and "Korrektur Orben" on "korr_par.ini".
#pragma once

#include <QDialog>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "chart/horoskop.h"
#include "settings/korrektur_para.h"
#include "shell/dialoge/gemeinsam.h"
#include "tools/korrektur.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace shell {

// "Korrektur Orben": one tab per method, one row per orb row with its "Ein" switch and one
// field per aspect. OK writes the grid back into the parameters given.
class korrektur_orben : public QDialog {
  Q_OBJECT
 public:
  korrektur_orben(storage::korrektur_para& para, QWidget* parent = nullptr);
  QTabWidget* tabs() const { return tabs_; }
  QCheckBox* ein(int methode, int zeile) const;
  QLineEdit* zelle(int methode, int zeile, int aspekt) const;
  void accept() override;

 private:
  storage::korrektur_para& para_;
  QTabWidget* tabs_;
  std::array<std::array<QCheckBox*, analysis::kOrbRowCount>, tools::kMethoden> ein_{};
  std::array<std::array<std::array<QLineEdit*, analysis::kAspectCount>, analysis::kOrbRowCount>,
             tools::kMethoden>
      zellen_{};
};

// "Korrektur Methoden": the method switches, the largest change of the birth time for one
// aspect and the button "Korrektur Orben". OK writes the parameters to `datei` at once; a
// failed write is reported and the dialog stays open.
class korrektur_methoden : public QDialog {
  Q_OBJECT
 public:
  korrektur_methoden(storage::korrektur_para& para, std::filesystem::path datei,
                     dialoge::Meldung meldung, QWidget* parent = nullptr);
  QCheckBox* methode(int m) const { return methoden_[static_cast<std::size_t>(m)]; }
  QSpinBox* stunden() const { return stunden_; }
  QSpinBox* minuten() const { return minuten_; }
  void accept() override;

  // The run of "Korrektur Orben"; tests answer it.
  std::function<int(korrektur_orben&)> orben_ausfuehren = [](korrektur_orben& d) {
    return d.exec();
  };

 private:
  storage::korrektur_para& para_;
  storage::korrektur_para arbeit_;  // the grid's edits until OK
  std::filesystem::path datei_;
  dialoge::Meldung meldung_;
  std::array<QCheckBox*, tools::kMethoden> methoden_{};
  QSpinBox* stunden_;
  QSpinBox* minuten_;
};

// What the correction dialog reaches outside itself.
struct KorrekturUmfeld {
  std::vector<chart::ereignis> arbeitsbereich;  // the events of the workspace
  // "Ereignis eingeben" and "Ereignis aus Datenbank"; nothing when cancelled.
  std::function<std::optional<chart::ereignis>()> eingeben;
  std::function<std::optional<chart::ereignis>()> aus_datenbank;
  std::filesystem::path para_datei;  // "korr_par.ini"
  dialoge::Meldung meldung;
};

class korrektur_dlg : public QDialog {
  Q_OBJECT
 public:
  korrektur_dlg(tools::Korrektur& korr, KorrekturUmfeld umfeld, QWidget* parent = nullptr);

  QTreeWidget* baum() const { return baum_; }
  QListWidget* liste() const { return liste_; }
  QLineEdit* abweichung() const { return abweichung_; }
  QPushButton* ok() const { return ok_; }
  QPushButton* knopf(const QString& name) const;

  // The buttons, on the selected node where they need one.
  bool aus_liste();  // the selected workspace event
  bool eingeben();
  bool aus_datenbank();
  void rechnen();
  void alles_rechnen();
  void umschalten();
  void entfernen();
  void parameter();

  // The run of "Korrektur Methoden"; tests answer it.
  std::function<int(korrektur_methoden&)> methoden_ausfuehren = [](korrektur_methoden& d) {
    return d.exec();
  };

 private:
  bool hinzufuegen(const chart::ereignis& e);
  std::optional<tools::Knoten> gewaehlt() const;
  void auffrischen();

  tools::Korrektur& korr_;
  KorrekturUmfeld umfeld_;
  QListWidget* liste_;
  QTreeWidget* baum_;
  QLineEdit* abweichung_;
  QPushButton* ok_;
};

}  // namespace shell
