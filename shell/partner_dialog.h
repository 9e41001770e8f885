// "Partner Deutung": the sex of both partners and the place of their composite chart.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "chart/horoskop.h"
#include "settings/lr_listen.h"
#include "shell/eingabe_seiten.h"

class QLineEdit;
class QRadioButton;

namespace shell {

struct PartnerDialogUmfeld {
  Meldung meldung;
  // "TR_Orte": the atlas look-up of the place (no date, no zone); false when nothing was taken.
  std::function<bool(chart::geo_daten&)> orts_suche;
  // "LL": the country list; the chosen code, or nothing.
  std::function<std::optional<std::string>()> land_liste;
  // The composite of the two current charts into the chart given (type, place and name set);
  // false when it cannot be calculated.
  std::function<bool(chart::horoskop&)> composite_rechnen;
  storage::lr_orte* orte = nullptr;
  chart::geo_daten standort;  // the computer's location of the settings
};

class partner_deutung_dlg : public QDialog {
  Q_OBJECT
 public:
  // The sexes chosen are written into `a` and `b` on OK.
  partner_deutung_dlg(chart::horoskop& a, chart::horoskop& b, PartnerDialogUmfeld umfeld,
                      QWidget* parent = nullptr);
  void accept() override;
  // The composite chart made on OK.
  const chart::horoskop& composite() const { return composite_; }

 private:
  chart::horoskop& a_;
  chart::horoskop& b_;
  PartnerDialogUmfeld umfeld_;
  chart::horoskop composite_;
  QRadioButton* a_w_;
  QRadioButton* a_m_;
  QRadioButton* b_w_;
  QRadioButton* b_m_;
  QLineEdit* name_;
  OrtFelder* ort_;
};

}  // namespace shell
