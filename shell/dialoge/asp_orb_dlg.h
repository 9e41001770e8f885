// "Aspekte und Orben": the eight orb tables edited as a grid of 17 bodies x 14 aspects, one
// tab per orb method, with the bulk commands of the right mouse button.
#pragma once

#include <QDialog>
#include <array>
#include <filesystem>

#include "analysis/orbs.h"
#include "shell/dialoge/gemeinsam.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QTabBar;

namespace dialoge {

inline constexpr int kOrbZeilen = 17;  // orb rows without the hidden TrueNode row

// A cell as it is shown: "%d°%02d'", minutes rounded, a negative value below one degree with
// its "-"; magnitudes above 10000 show as 0°00'.
QString orb_text(double dm);
// A cell as it is read: degrees, any one separator, minutes; 0 where nothing can be read.
double orb_lesen(const QString& text);
// Orb row of a grid row (row 11 of the table is not shown).
int orb_zeile(int gitter_zeile);

// Bulk commands of the context menu, by their command ids.
enum orb_befehl : int {
  von_links_oben = 32800,
  von_rechts_unten = 32814,
  nach_rechts_unten = 32801,
  nach_links_oben = 32815,
  wie_erster_wert = 32802,
  auf_null = 32797,
  negativ = 32798,
  positiv = 32799,
  invertieren = 32804,
};

class asp_orb_dlg : public QDialog {
  Q_OBJECT
 public:
  // `tabellen` is changed by tab changes and OK; `tab` is the method shown first.
  asp_orb_dlg(analysis::orb_tables_t& tabellen, int tab, Meldung meldung,
              QWidget* parent = nullptr);

  int tab() const;
  QLineEdit* zelle(int zeile, int aspekt) const;
  QPushButton* zeilen_knopf(int zeile) const { return zeilen_[static_cast<std::size_t>(zeile)]; }
  QPushButton* spalten_knopf(int aspekt) const {
    return spalten_[static_cast<std::size_t>(aspekt)];
  }
  // The bulk command on the checked row or column; false when nothing is checked or the
  // command's condition does not hold (the selection then stays).
  bool befehl(int id);
  // The popup menu of the last context request (null before).
  QMenu* menue() const { return menue_; }

  void accept() override;

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void zeigen(int methode);
  void speichern(int methode);
  void knopf_geklickt(QPushButton* k);
  QPushButton* gewaehlt() const;
  void abwaehlen();

  analysis::orb_tables_t& tabellen_;
  Meldung meldung_;
  QTabBar* tabs_;
  int methode_ = 0;
  std::array<QPushButton*, kOrbZeilen> zeilen_{};
  std::array<QPushButton*, analysis::kAspectCount> spalten_{};
  std::array<std::array<QLineEdit*, analysis::kAspectCount>, kOrbZeilen> zellen_{};
  QMenu* menue_ = nullptr;
};

// The command "Aspekte und Orben": the dialog on the program's tables, opened on the tab
// last used in the document window (`tab`, updated). After OK "orb_par.ini" is written to
// `datei` and true is returned (the caller redraws the views).
bool orben_bearbeiten(QWidget* parent, analysis::orb_tables_t& tabellen, int& tab,
                      const std::filesystem::path& datei, Meldung meldung);

}  // namespace dialoge
