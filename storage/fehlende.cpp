/*
 * Records which bodies a calculation reports as missing by wrapping the context's missing-data
 * question. The constructor installs a recording hook, neue_rechnung clears the record before each
 * chart, and the destructor puts the caller's question back. speichern_erlaubt, marke and meldung
 * all read that same list.
 */
#include "storage/fehlende.h"

#include <algorithm>

#include "astro/bodies.h"
#include "chart/calc.h"
#include "storage/database.h"

namespace storage {

fehlende_wache::fehlende_wache(chart::CalcContext& ctx, bool erlaubt)
    : ctx_(ctx), frage_(ctx.ask), erlaubt_(erlaubt) {
  // Each body is kept once, in the order it is first reported; with erlaubt_ set or no caller
  // question, the hook answers false itself.
  ctx_.ask = [this](int body, const std::string& text) {
    if (std::find(fehlend_.begin(), fehlend_.end(), body) == fehlend_.end()) {
      fehlend_.push_back(body);
    }
    // Without a question every missing body is collected, so the message names them all.
    if (erlaubt_ || !frage_) return false;
    const bool stop = frage_(body, text);
    // A false answer from the caller counts as consent for this chart until neue_rechnung clears
    // it.
    if (!stop) weiter_ = true;
    return stop;
  };
}

fehlende_wache::~fehlende_wache() {
  // Restoring matters because the hook captures this and would dangle once the guard is gone.
  ctx_.ask = frage_;
}

void fehlende_wache::neue_rechnung() {
  fehlend_.clear();
  weiter_ = false;
}

bool fehlende_wache::speichern_erlaubt() const {
  return fehlend_.empty() || erlaubt_ || weiter_;
}

std::string fehlende_wache::marke() const {
  if (fehlend_.empty()) return {};
  std::string m(kFehlendMarke);
  for (std::size_t i = 0; i < fehlend_.size(); ++i) {
    if (i) m += ",";
    m += astro::body_names[static_cast<std::size_t>(fehlend_[i])];
  }
  return zeichen_schnitt(m, kBreiteVarText);
}

std::string fehlende_wache::meldung(const std::string& name, const std::string& datum) const {
  std::string koerper;
  for (std::size_t i = 0; i < fehlend_.size(); ++i) {
    if (i) koerper += ", ";
    koerper += astro::body_names[static_cast<std::size_t>(fehlend_[i])];
  }
  return "Import abgebrochen bei '" + name + "' (" + datum + "): Die Ephemeriden-Daten für " +
         koerper + " fehlen oder sind beschädigt; ihre Positionen können nicht berechnet werden.";
}

}  // namespace storage
