/*
 * Holds the recent-entry lists behind the input forms. Each list owns a fixed pool of values plus
 * a vector of pool ids, newest first. A pool object counts as free exactly when its id is not in
 * that vector. `merken` puts a value at the head and `anhaengen` puts one at the tail while
 * loading. The serializers write the entries from the head, so a reload keeps their order.
 * `lr_daten_archiv` points at the caller's lists, so loading fills them in place.
 */
#include "settings/lr_listen.h"

#include <algorithm>
#include <cmath>

namespace storage {
namespace {

// The key decides both duplicates and the display text: `Name` for input data, `Ort` for places.
const std::string& schluessel(const chart::grund_daten& d) {
  return d.Name;
}
const std::string& schluessel(const chart::geo_daten& o) {
  return o.Ort;
}

}  // namespace

bool ort_gueltig(const chart::geo_daten& ort) {
  // The bounds are strict, so a longitude of exactly 180.0 fails.
  return !ort.Ort.empty() && !ort.Land.empty() && std::fabs(ort.Laenge) < 180.0 &&
         std::fabs(ort.Breite) < 90.0;
}

template <class T, std::size_t Pool>
bool lr_liste<T, Pool>::enthaelt(id e) const {
  return std::find(liste_.begin(), liste_.end(), e) != liste_.end();
}

template <class T, std::size_t Pool>
bool lr_liste<T, Pool>::entfernen(id e) {
  // Removing the id is enough to free its pool object, because freeness is only "not listed".
  const auto it = std::find(liste_.begin(), liste_.end(), e);
  if (it == liste_.end()) return false;
  liste_.erase(it);
  return true;
}

template <class T, std::size_t Pool>
std::vector<std::pair<typename lr_liste<T, Pool>::id, std::string>> lr_liste<T, Pool>::anzeige()
    const {
  std::vector<std::pair<id, std::string>> items;
  items.reserve(liste_.size());
  // Listed ids are always below Pool, since `merken` and `anhaengen` only insert ids from their
  // loops over 0..Pool-1.
  for (id e : liste_) items.emplace_back(e, schluessel(pool_[e]));
  return items;
}

template <class T, std::size_t Pool>
void lr_liste<T, Pool>::merken(const T& wert) {
  const std::string& key = schluessel(wert);
  if (key.empty()) return;
  // The value may be one of our own pool objects, which the steps below reuse.
  const T kopie = wert;
  // This is an exact string compare of keys, so entering "Berlin" again moves it to the head
  // instead of adding a second entry.
  std::erase_if(liste_, [&](id e) { return schluessel(pool_[e]) == schluessel(kopie); });
  // The list is newest first, so `pop_back` drops the oldest. With kMax = Pool - 1, at most kMax -
  // 1 entries remain, so the loop below always finds a free pool object. For example, with Pool 20
  // and 19 entries, dropping one leaves 18.
  if (liste_.size() >= kMax) liste_.pop_back();
  for (id e = 0; e < Pool; ++e) {
    if (!enthaelt(e)) {
      pool_[e] = kopie;
      liste_.insert(liste_.begin(), e);
      return;
    }
  }
}

template <class T, std::size_t Pool>
void lr_liste<T, Pool>::anhaengen(const T& wert) {
  // A full list drops the value. Because the list then holds at most kMax entries, a free pool
  // object always exists.
  if (liste_.size() >= kMax) return;
  for (id e = 0; e < Pool; ++e) {
    if (!enthaelt(e)) {
      pool_[e] = wert;
      liste_.push_back(e);
      return;
    }
  }
}

// The member templates are defined in this file, so the two list types used are instantiated here.
template class lr_liste<chart::grund_daten, 40>;
template class lr_liste<chart::geo_daten, 20>;

void lr_eingab::eingabe_merken(const chart::grund_daten& daten) {
  merken(daten);
}

void lr_eingab::serialize(base::Archive& ar) {
  if (ar.is_storing()) {
    ar.write(static_cast<std::int32_t>(groesse()));
    for (id e : liste()) {
      // A local copy, because `eintrag` gives only a const reference.
      chart::grund_daten d = eintrag(e);
      ar.io(d);
    }
    return;
  }
  // A count of zero or a negative count reads nothing. Loading appends to whatever the list
  // already holds.
  const auto anzahl = ar.read<std::int32_t>();
  for (std::int32_t i = 0; i < anzahl; ++i) {
    chart::grund_daten d;
    ar.io(d);
    anhaengen(d);
  }
}

void lr_orte::ort_merken(const chart::geo_daten& ort) {
  merken(ort);
}

void lr_orte::serialize(base::Archive& ar) {
  if (ar.is_storing()) {
    // The count must match the entries written, so the same validity test filters both passes.
    const auto gueltig = std::count_if(liste().begin(), liste().end(),
                                       [&](id e) { return ort_gueltig(eintrag(e)); });
    ar.write(static_cast<std::int32_t>(gueltig));
    for (id e : liste()) {
      if (!ort_gueltig(eintrag(e))) continue;
      chart::geo_daten o = eintrag(e);
      ar.io(o);
    }
    return;
  }
  const auto anzahl = ar.read<std::int32_t>();
  for (std::int32_t i = 0; i < anzahl; ++i) {
    chart::geo_daten o;
    ar.io(o);
    // An invalid place is still read, so the following bytes stay aligned; it is just not kept.
    if (ort_gueltig(o)) anhaengen(o);
  }
}

void nach_eingabe_merken(int calc_typ, int record_kind, const chart::grund_daten& daten,
                         lr_eingab& eingaben, lr_orte& orte) {
  // An event record overrides the chart type asked for.
  const int t = record_kind == chart::typ::Ereignis ? chart::typ::Ereignis : calc_typ;
  const bool eingabe =
      t == chart::typ::Radix || t == chart::typ::Ereignis || t == chart::typ::Transit;
  const bool ort = eingabe || t == chart::typ::Solar || t == chart::typ::Lunar ||
                   t == chart::typ::GroupComposite || t == chart::typ::Composite;
  if (eingabe) eingaben.eingabe_merken(daten);
  if (ort) orte.ort_merken(daten.geo);
}

void eingabe_uebernehmen(const chart::grund_daten& eintrag, chart::grund_daten& formular) {
  // The place code of the form survives the copy of the whole record.
  const std::int16_t code = formular.geo.ort_code;
  formular = eintrag;
  formular.geo.ort_code = code;
}

void ort_uebernehmen(const chart::geo_daten& eintrag, chart::geo_daten& formular) {
  // Other `geo_daten` fields of the form, such as the place code, stay untouched.
  formular.Ort = eintrag.Ort;
  formular.Land = eintrag.Land;
  formular.Laenge = eintrag.Laenge;
  formular.Breite = eintrag.Breite;
}

void lr_daten_archiv::serialize(base::Archive& ar) {
  // The input list comes first, then the places; loading relies on this order.
  ar.io(*eingaben_, *orte_);
}

lade_ergebnis lr_daten_laden(const std::filesystem::path& pfad, lr_eingab& eingaben,
                             lr_orte& orte) {
  lr_daten_archiv archiv(eingaben, orte);
  return einstellungen_laden(pfad, archiv);
}

bool lr_daten_schreiben(const std::filesystem::path& pfad, const lr_eingab& eingaben,
                        const lr_orte& orte) {
  // The archive wrapper takes non-const references, so copies are archived and the callers' lists
  // are left unchanged.
  lr_eingab e = eingaben;
  lr_orte o = orte;
  lr_daten_archiv archiv(e, o);
  return base::write_output_file(pfad, base::store_object(archiv));
}

}  // namespace storage
