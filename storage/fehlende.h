// The bodies an import could not compute because their ephemeris data are missing: such a
// chart is stored only when the caller allows it, and then carries a marker in "Var_Text".
#pragma once

#include <string>
#include <vector>

#include "astro/fill.h"

namespace chart {
struct CalcContext;
}

namespace storage {

class fehlende_wache {
 public:
  // Watches `ctx` until destroyed. `erlaubt`: charts with missing bodies may be stored. A
  // question the caller put into ctx.ask is still asked; its "continue" allows it too.
  fehlende_wache(chart::CalcContext& ctx, bool erlaubt);
  ~fehlende_wache();
  fehlende_wache(const fehlende_wache&) = delete;
  fehlende_wache& operator=(const fehlende_wache&) = delete;

  // Before each calculation.
  void neue_rechnung();
  bool etwas_fehlt() const { return !fehlend_.empty(); }
  // Nothing missing, or missing and allowed.
  bool speichern_erlaubt() const;
  // "fehlend: Jupiter,Saturn" for "Var_Text", or "" when nothing is missing.
  std::string marke() const;
  // Why an import stops: the missing bodies and the date, and how to allow it.
  std::string meldung(const std::string& name, const std::string& datum) const;

 private:
  chart::CalcContext& ctx_;
  astro::MissingDataQuestion frage_;
  bool erlaubt_;
  bool weiter_ = false;
  std::vector<int> fehlend_;
};

}  // namespace storage
