// "Transit Deutung": the span and the aspects of the yearly preview.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

#include "shell/dialoge/gemeinsam.h"
#include "texts/jahresvorschau.h"

class QCheckBox;
class QSpinBox;

namespace dialoge {

class trandeut : public QDialog {
 public:
  // `chart_year`: the first start year offered (the chart's year), up to a hundred years on.
  trandeut(QWidget* parent, const QString& chart_name, int chart_year,
           const texts::VorschauZeitraum& start, std::uint16_t aspect_mask, Meldung meldung = {});
  texts::VorschauZeitraum zeitraum() const;
  // Bit k: Konjunktion, Opposition, Trigon, Quadrat, Sextil.
  std::uint16_t aspekte() const;

 private:
  Meldung meldung_;
  QSpinBox* monat_;
  QSpinBox* jahr_;
  QSpinBox* monate_;
  std::array<QCheckBox*, 5> aspekte_{};
};

}  // namespace dialoge
