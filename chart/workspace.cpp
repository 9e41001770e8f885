/*
 * Keeps one document's working set of charts: an owned chart list with the newest at the front and
 * at most kListenGrenze entries, an event list, the first and second current charts with their
 * edit pointers, two reusable event-chart slots and a ring of undo entries. Current, edit and undo
 * pointers are raw pointers into the list or the event slots, so every removal goes through
 * entfernen, which repairs them and clears matching undo entries through vergessen. Calculations
 * run with rechnet_ set; charts offered meanwhile through add_to_document wait in nachzutragen_
 * and join the list when nachtragen runs afterwards. Dialogs, the store and every callback may be
 * absent; commands check for them and skip that step or return false.
 */
#include "chart/workspace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <new>
#include <utility>

namespace chart {

namespace {

constexpr int kEreignisArt = 6;  // record_kind of a chart that stands for an event

// Day and month are padded to two digits and the year is written unpadded, separated by dots.
std::string datum_text(const Ortszeit& z) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%d", z.tag, z.monat, z.jahr);
  return buf;
}

// Packs the time as h.mmss, the same form as zeit_diff: 14:05:30 gives 14 + 0.05 + 0.0030 =
// 14.053.
double uhrzeit(const Ortszeit& z) {
  return z.stunde + z.minute / 100.0 + z.sekunde / 10000.0;
}

// Tolerates nullptr, so callers can pass a current chart that may be unset.
bool ist_ereignis(const horoskop* h) {
  return h != nullptr && h->record_kind == kEreignisArt;
}

}  // namespace

// A type not in the table maps to index 0, the Transit method, so an unknown type cannot be told
// apart from Transit here.
std::size_t methode_von_typ(int calc_typ) {
  for (std::size_t i = 0; i < ereignis_methoden.size(); ++i)
    if (ereignis_methoden[i] == calc_typ) return i;
  return 0;
}

// localtime_r is the POSIX reentrant form, which fills the local tm without sharing a static
// buffer.
Ortszeit systemuhr() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  Ortszeit z;
  z.jahr = tm.tm_year + 1900;
  z.monat = tm.tm_mon + 1;
  z.tag = tm.tm_mday;
  z.stunde = tm.tm_hour;
  z.minute = tm.tm_min;
  // tm_sec may be 60 in a leap second; clamping keeps the seconds part of the h.mmss encoding
  // below 60.
  z.sekunde = std::min(tm.tm_sec, 59);
  return z;
}

// A shared nonzero VR_ID decides at once; a zero VR_ID never matches by itself, so unsaved charts
// are compared by date text, calendar flag, time, zone and both coordinates.
bool same_person(const horoskop& a, const horoskop& b) {
  if (a.VR_ID != 0 && a.VR_ID == b.VR_ID) return true;
  const grund_daten& x = a.daten;
  const grund_daten& y = b.daten;
  // An absolute tolerance of 1e-7 absorbs rounding from values that went through calculation or
  // storage.
  auto gleich = [](double p, double q) { return std::fabs(p - q) < 1e-7; };
  return x.Datum == y.Datum && x.Gregorianisch == y.Gregorianisch && gleich(x.Zeit, y.Zeit) &&
         gleich(x.Zeit_Diff, y.Zeit_Diff) && gleich(x.geo.Laenge, y.geo.Laenge) &&
         gleich(x.geo.Breite, y.geo.Breite);
}

// An empty Uhr is replaced by systemuhr, so uhr_ can always be called without a check.
Workspace::Workspace(astro::Ephemeris& eph, Einstellungen einstellungen, ChartStore* store,
                     Dialoge* dialoge, Rueckrufe rueckrufe, Uhr uhr)
    : ctx_(eph, einstellungen.schalter),
      einst_(std::move(einstellungen)),
      store_(store),
      dialoge_(dialoge),
      rr_(std::move(rueckrufe)),
      uhr_(uhr ? std::move(uhr) : Uhr(systemuhr)) {
  // The calculation reports missing data and messages through the same callbacks as the workspace,
  // and source lets it read and extend the document through the ChartSource overrides below.
  ctx_.ask = rr_.fehlende_daten;
  ctx_.message = rr_.meldung;
  ctx_.source = this;
  ctx_.solar_arc = einst_.sonnenbogen;
  ctx_.secondary_at_residence = einst_.sek_aufenthaltsort;
  // The document's house system starts at the settings' default; haeuser toggles it later.
  s_.haus_system = einst_.haus_system;
}

Workspace::~Workspace() = default;

void Workspace::tell(const std::string& text) const {
  if (rr_.meldung) rr_.meldung(text);
}
// With no frage callback every question is answered no, so deletion through aus_liste_loeschen
// does nothing.
bool Workspace::ask(const std::string& text) const {
  return rr_.frage && rr_.frage(text);
}
void Workspace::refresh() const {
  if (rr_.ansichten_auffrischen) rr_.ansichten_auffrischen();
}

// ----- lists and current charts

std::optional<std::size_t> Workspace::position(const horoskop* h) const {
  // Compares pointer identity, not content, so a copy of a listed chart is not found.
  for (std::size_t i = 0; i < s_.liste.size(); ++i)
    if (s_.liste[i].get() == h) return i;
  return std::nullopt;
}

horoskop* Workspace::ereignis_horoskop(int ziel) const {
  // Any nonzero target selects slot 1.
  return s_.ereignis_h[ziel == 0 ? 0 : 1].get();
}

// The edit pointers follow the displayed pair, so aendern edits what the window shows.
void Workspace::aktuelle_setzen(horoskop* erstes, horoskop* zweites) {
  s_.erstes = erstes;
  s_.zweites = zweites;
  s_.aendern_1 = erstes;
  s_.aendern_2 = zweites;
}

// Requires p < size. After the erase the neighbour is the chart that stood before p, clamped to
// the new end; removing index 0 takes the new front. Example: five charts, p = 3 gives index 2 of
// the remaining four. Ownership is returned so the caller decides when the chart dies.
std::unique_ptr<horoskop> Workspace::entfernen(std::size_t p) {
  std::unique_ptr<horoskop> weg = std::move(s_.liste[p]);
  s_.liste.erase(s_.liste.begin() + static_cast<std::ptrdiff_t>(p));
  auto nachbar = [&]() -> horoskop* {
    if (s_.liste.empty()) return nullptr;
    const std::size_t q = p == 0 ? 0 : std::min(p - 1, s_.liste.size() - 1);
    return s_.liste[q].get();
  };
  // The current charts are repaired first so that the edit pointers below can fall back to the
  // repaired values rather than to the removed chart.
  if (s_.erstes == weg.get()) s_.erstes = nachbar();
  if (s_.zweites == weg.get()) s_.zweites = nachbar();
  if (s_.aendern_1 == weg.get()) s_.aendern_1 = s_.erstes;
  if (s_.aendern_2 == weg.get()) s_.aendern_2 = s_.zweites;
  // Undo entries must forget the chart before the returned pointer can be destroyed by the caller.
  vergessen(weg.get());
  return weg;
}

void Workspace::vergessen(const horoskop* h) {
  // An undo entry must never write into a destroyed or reused chart object.
  for (UndoEintrag& e : s_.undo) {
    for (std::size_t k = 0; k < 2; ++k) {
      if (e.live[k] == h) {
        e.live[k] = nullptr;
        e.kopie[k].reset();
      }
    }
  }
}

// Three passes before the insert: charts with a negative type are discarded, then the same name,
// title and type of the same person, then the oldest charts until there is room. The raw pointer
// is taken first because c is moved into the list.
horoskop& Workspace::hinzufuegen(std::unique_ptr<horoskop> c) {
  horoskop* neu = c.get();
  for (std::size_t p = 0; p < s_.liste.size();) {
    if (s_.liste[p]->calc_typ < 0) {
      // The index is not advanced after an erase, because the next chart has moved into position
      // p.
      entfernen(p);
    } else {
      ++p;
    }
  }
  for (std::size_t p = 0; p < s_.liste.size();) {
    const horoskop& h = *s_.liste[p];
    // Another person of the same name stays in the list.
    if (h.daten.Name == neu->daten.Name && h.Bezeichnung == neu->Bezeichnung &&
        h.calc_typ == neu->calc_typ && same_person(h, *neu)) {
      entfernen(p);
    } else {
      ++p;
    }
  }
  // The oldest chart leaves only when the new one really joins the list.
  while (s_.liste.size() >= kListenGrenze) entfernen(s_.liste.size() - 1);
  s_.liste.insert(s_.liste.begin(), std::move(c));
  s_.geaendert = true;
  return *neu;
}

horoskop& Workspace::kopie_hinzufuegen(const horoskop& h) {
  return hinzufuegen(std::make_unique<horoskop>(h));
}

// Searches from the front, so the newest match wins.
horoskop* Workspace::finden(int calc_typ, std::uint32_t id) {
  for (auto& h : s_.liste)
    if (h->calc_typ == calc_typ && h->VR_ID == id) return h.get();
  return nullptr;
}

void Workspace::nachtragen() {
  // Moving the queue into a local leaves nachzutragen_ empty before any add; clear() makes that
  // moved-from state definite. Each queued chart is inserted at the front, so the last one queued
  // ends up first.
  std::vector<horoskop> offen = std::move(nachzutragen_);
  nachzutragen_.clear();
  for (const horoskop& h : offen) kopie_hinzufuegen(h);
}

// The pointers stay valid only until the list changes.
std::vector<const horoskop*> Workspace::document_charts() const {
  std::vector<const horoskop*> v;
  v.reserve(s_.liste.size());
  for (const auto& h : s_.liste) v.push_back(h.get());
  return v;
}

std::optional<horoskop> Workspace::read_stored(int calc_typ, std::uint32_t id) {
  if (store_ == nullptr) return std::nullopt;
  return store_->read_chart(calc_typ, id);
}

void Workspace::add_to_document(const horoskop& h) {
  // Changing the list in the middle of a calculation could destroy the chart being
  // calculated; members read meanwhile join the list when it has ended.
  if (rechnet_) {
    nachzutragen_.push_back(h);
  } else {
    kopie_hinzufuegen(h);
  }
}

// Builds a fresh state and moves it in, so the old undo ring and event charts go together with the
// old list and no pointer survives into destroyed charts.
void Workspace::dokument_uebernehmen(std::vector<horoskop> horoskope,
                                     std::vector<ereignis> ereignisse, int aktiv_1, int aktiv_2) {
  Zustand neu;
  neu.haus_system = einst_.haus_system;
  neu.ereignis_typ = s_.ereignis_typ;
  for (horoskop& h : horoskope) {
    // When full, the last chart read so far is replaced: 42 charts read keep the first 39 and the
    // 42nd.
    if (neu.liste.size() == kListenGrenze) neu.liste.pop_back();
    neu.liste.push_back(std::make_unique<horoskop>(std::move(h)));
  }
  for (ereignis& e : ereignisse) {
    if (neu.ereignisse.size() == kListenGrenze) neu.ereignisse.pop_back();
    neu.ereignisse.push_back(std::move(e));
  }
  // Positions outside the list fall back to 0; an empty list leaves the current charts unset.
  auto an = [&](int p) -> horoskop* {
    if (neu.liste.empty()) return nullptr;
    if (p < 0 || static_cast<std::size_t>(p) >= neu.liste.size()) p = 0;
    return neu.liste[static_cast<std::size_t>(p)].get();
  };
  neu.erstes = neu.aendern_1 = an(aktiv_1);
  neu.zweites = neu.aendern_2 = an(aktiv_2);
  s_ = std::move(neu);
  // The present-moment Transit becomes the first chart through als_aktuell, which would also take
  // the second edit pointer; the loaded second chart is put back afterwards.
  if (einst_.hier_und_jetzt) {
    horoskop* zweites = s_.zweites;
    horoskop t;
    t.daten = hier_und_jetzt_daten().daten;
    t.hausflg = static_cast<std::uint8_t>(s_.haus_system);
    if (calculate(t, kFromInput, typ::Transit, ctx_)) {
      als_aktuell(&kopie_hinzufuegen(t), 0);
      if (zweites != nullptr) s_.zweites = s_.aendern_2 = zweites;
    }
  }
  // Cleared last because hinzufuegen marks the document as changed.
  s_.geaendert = false;
}

std::vector<horoskop> Workspace::horoskope_kopieren() const {
  std::vector<horoskop> v;
  v.reserve(s_.liste.size());
  for (const auto& h : s_.liste) v.push_back(*h);
  return v;
}

// ----- making charts

void Workspace::vorbelegen(horoskop& h, int t) const {
  // Types below 1 get no defaults and keep the fields they already hold.
  if (t < 1) return;
  const Ortszeit z = uhr_();
  if (t == typ::Ereignis) h.daten.Name = ereignis_name();
  h.daten.Datum = datum_text(z);
  h.daten.Zeit = uhrzeit(z);
  h.daten.Zeit_Diff = einst_.zeit_diff;
  // The default place applies to events and to types numbered from Solar through TransitLangsam.
  if (t == typ::Ereignis || (t >= typ::Solar && t <= typ::TransitLangsam)) {
    h.daten.geo = einst_.standort;
  }
  h.jahr = static_cast<std::int16_t>(z.jahr);
}

// The first "EreignisN" not used in the event list: with Ereignis1 and Ereignis3 taken it returns
// Ereignis2. The list is finite, so the loop ends.
std::string Workspace::ereignis_name() const {
  for (int n = 1;; ++n) {
    const std::string name = "Ereignis" + std::to_string(n);
    const bool vergeben = std::any_of(s_.ereignisse.begin(), s_.ereignisse.end(),
                                      [&](const ereignis& e) { return e.daten.Name == name; });
    if (!vergeben) return name;
  }
}

// Any nonzero value selects the second current chart.
const horoskop* Workspace::quelle_von(int quelle) const {
  return quelle == 0 ? s_.erstes : s_.zweites;
}

// Picks the page for the type, shows it and copies only that page's fields into a copy of h, so
// fields the page does not carry keep their values. Types without a page return h unchanged;
// without dialogs nothing is returned.
std::optional<horoskop> Workspace::eingabe_zeigen(const horoskop& h, int t, bool aendern,
                                                  int quelle) {
  EingabeAnfrage a;
  a.calc_typ = t;
  a.aendern = aendern;
  a.ereignis = h.record_kind == kEreignisArt || t == typ::Ereignis;
  if (a.ereignis || t == typ::Radix || t == typ::Transit || t == typ::TransitLangsam) {
    a.seite = Seite::Grunddaten;
  } else if (t == typ::Personar) {
    a.seite = Seite::Personar;
  } else if (t == typ::Solar || t == typ::Lunar) {
    a.seite = Seite::SolarLunar;
  } else if (is_partnership_type(t)) {
    a.seite = Seite::Composite;
  } else {
    return h;  // directed and progressed types have no page
  }
  if (dialoge_ == nullptr) return std::nullopt;

  std::optional<horoskop> q;
  // Personar and Solar-Lunar pages need a source: a new chart takes the current chart chosen by
  // quelle, an edited one the chart it was derived from, looked up in the list (excluding h
  // itself) and then in the store.
  if (a.seite == Seite::Personar || a.seite == Seite::SolarLunar) {
    if (!aendern) {
      if (const horoskop* p = quelle_von(quelle)) q = *p;
    } else {
      for (const auto& c : s_.liste) {
        if (c.get() != &h && c->calc_typ >= 0 && c->calc_typ == h.src_calctyp &&
            c->VR_ID == h.src_ID) {
          q = *c;
          break;
        }
      }
      if (!q) q = read_stored(h.src_calctyp, h.src_ID);
    }
    if (!q) return std::nullopt;
    // Points into the local q, which outlives the dialog call below.
    a.quelle = &*q;
  }

  std::optional<horoskop> r = dialoge_->eingabe(h, a);
  if (!r) return std::nullopt;

  horoskop aus = h;
  switch (a.seite) {
    case Seite::Grunddaten:
      aus.daten = r->daten;
      break;
    case Seite::Composite: {
      aus.daten.Name = r->daten.Name;
      aus.daten.Text1 = r->daten.Text1;
      aus.daten.Text2 = r->daten.Text2;
      aus.daten.geo.Ort = r->daten.geo.Ort;
      aus.daten.geo.Land = r->daten.geo.Land;
      aus.daten.geo.Laenge = r->daten.geo.Laenge;
      aus.daten.geo.Breite = r->daten.geo.Breite;
      // A group type needs at least two nonzero member ids; fewer cancels the input.
      if (t == typ::GroupComposite || t == typ::GroupCombine) {
        aus.ref_id = r->ref_id;
        const auto mitglieder = std::count_if(aus.ref_id.begin(), aus.ref_id.end(),
                                              [](std::uint32_t id) { return id != 0; });
        if (mitglieder < 2) return std::nullopt;
      }
      break;
    }
    case Seite::Personar:
    case Seite::SolarLunar: {
      // A derived chart starts as a copy of its source with type and link rewritten; editing keeps
      // the chart's own VR_ID so the store updates its row, a new chart starts with 0.
      aus = *q;
      aus.VR_ID = aendern ? h.VR_ID : 0;
      aus.calc_typ = static_cast<std::int8_t>(t);
      aus.src_calctyp = q->calc_typ;
      aus.src_ID = q->VR_ID;
      if (a.seite == Seite::Personar) {
        if (aendern) {
          // Editing takes a single personar in 1..24; anything else cancels.
          if (r->personar < 1 || r->personar > 24) return std::nullopt;
          aus.personar = r->personar;
        } else {
          // A new chart takes the mask; when none of the masked bits is set, the input is
          // cancelled.
          if ((r->personar_mask & 0x1FFFFFEu) == 0) return std::nullopt;
          aus.personar_mask = r->personar_mask & 0x1FFFFFEu;
        }
      } else {
        // Solar takes only the year; Lunar takes the date with its calendar flag.
        if (t == typ::Solar) {
          aus.jahr = r->jahr;
        } else {
          aus.daten.Datum = r->daten.Datum;
          aus.daten.Gregorianisch = r->daten.Gregorianisch;
        }
        aus.h_anzahl = r->h_anzahl;
        aus.daten.geo.Ort = r->daten.geo.Ort;
        aus.daten.geo.Land = r->daten.geo.Land;
        aus.daten.geo.Laenge = r->daten.geo.Laenge;
        aus.daten.geo.Breite = r->daten.geo.Breite;
      }
      break;
    }
  }
  return aus;
}

// A running clock stops unless the chart made current is the clock chart itself. Target 0 sets the
// first chart and both edit pointers and fills the second only when it is empty; target 1 sets
// only the second pair.
void Workspace::als_aktuell(horoskop* h, int ziel) {
  if (rr_.uhr_laeuft && rr_.uhr_laeuft() && h->daten.Name != kUhrName && rr_.uhr_anhalten) {
    rr_.uhr_anhalten();
  }
  if (ziel == 0) {
    s_.erstes = h;
    s_.aendern_1 = h;
    s_.aendern_2 = h;
    if (s_.zweites == nullptr) s_.zweites = h;
  } else {
    s_.zweites = h;
    s_.aendern_2 = h;
  }
}

// Types in the numeric range Radix through GroupCombine, or any event record.
bool Workspace::speicherbar(const horoskop& h) {
  return (h.calc_typ >= typ::Radix && h.calc_typ <= typ::GroupCombine) ||
         h.record_kind == kEreignisArt;
}

// frueher tells the store which earlier row the edited chart replaces.
void Workspace::speichern(horoskop& h, const horoskop* frueher) {
  if (store_ != nullptr && speicherbar(h)) store_->store_chart(h, frueher);
}

// Allocation, defaults, input dialog, then create_chart, which calls add for every chart it makes;
// the first call hands over the new chart itself.
bool Workspace::neues_horoskop(int t, int quelle, int ziel) {
  std::unique_ptr<horoskop> h;
  try {
    h = std::make_unique<horoskop>();
  } catch (const std::bad_alloc&) {
    tell(kSpeicherMeldung);
    return false;
  }
  vorbelegen(*h, t);
  h->calc_typ = static_cast<std::int8_t>(t);
  std::optional<horoskop> r = eingabe_zeigen(*h, t, false, quelle);
  if (!r) return false;
  *h = std::move(*r);
  // The type is set again so the result carries t whatever the page copied from its source.
  h->calc_typ = static_cast<std::int8_t>(t);
  if (rr_.eingabe_merken) rr_.eingabe_merken(t, h->record_kind, h->daten);
  if (is_partnership_type(t)) {
    // Without a free bit the chart is abandoned; freies_partner_bit has shown the message.
    const std::optional<int> bit = freies_partner_bit();
    if (!bit) return false;
    h->partner_bit = std::uint32_t{1} << *bit;
  }
  h->hausflg = static_cast<std::uint8_t>(s_.haus_system);

  horoskop* erster = h.get();
  // Personar, Solar and Lunar produce series whose further charts are stored one by one.
  const bool serie = t == typ::Personar || t == typ::Solar || t == typ::Lunar;
  auto add = [&](const horoskop& c) {
    // Queued database members join first, so the chart added next stands in front of them.
    nachtragen();
    if (&c == erster) {
      als_aktuell(erster, ziel);
      hinzufuegen(std::move(h));
      speichern(*erster, nullptr);
    } else {
      horoskop& k = kopie_hinzufuegen(c);
      if (serie) speichern(k, nullptr);
    }
  };
  // While set, add_to_document queues instead of changing the list under the running calculation.
  rechnet_ = true;
  const int ok = create_chart(*erster, t, ctx_, add);
  rechnet_ = false;
  nachtragen();
  // h is empty only after add received the first chart and moved it into the list; still owned
  // means it never joined and is destroyed on return.
  if (!ok || h) return false;  // h still owned here: not made, destroyed
  s_.geaendert = true;
  refresh();
  return true;
}

bool Workspace::aus_datenbank(int ziel) {
  if (dialoge_ == nullptr) return false;
  std::optional<horoskop> h = dialoge_->horoskop_aus_datenbank();
  if (!h) return false;
  auto u = std::make_unique<horoskop>(std::move(*h));
  horoskop* p = u.get();
  // The chart becomes current before the add, which also replaces a listed copy of the same
  // person.
  als_aktuell(p, ziel);
  hinzufuegen(std::move(u));
  refresh();
  return true;
}

bool Workspace::weiteres_erlaubt(int quelle) const {
  const horoskop* h = quelle_von(quelle);
  return h != nullptr && (is_radix_type(h->calc_typ) || is_partnership_type(h->calc_typ));
}

// ----- editing and undo

bool Workspace::aendern(int welches) {
  // Charts with a negative type are refused. The undo entry is made before any change so that a
  // cancelled input drops it and a failed recalculation restores the copy.
  horoskop* c = welches == 0 ? s_.aendern_1 : s_.aendern_2;
  if (c == nullptr || c->calc_typ < 0) return false;
  const horoskop frueher = *c;
  undo_eintragen(welches == 0 ? "Ändern 1. Horoskop" : "Ändern 2. Horoskop", c);
  // An event chart is reset to its event moment first, so the dialog shows the event rather than a
  // shifted moment.
  if (ist_ereignis(c)) {
    c->input_from_julian_day(c->event_jd);
    c->moment_from_input();
  }
  std::optional<horoskop> r = eingabe_zeigen(*c, c->calc_typ, true, welches);
  if (!r) {
    undo_verwerfen();
    return false;
  }
  *c = *r;
  rechnet_ = true;
  const int ok = recalculate(*c, ctx_);
  rechnet_ = false;
  nachtragen();
  if (!ok) {
    rueckgaengig();
    return false;
  }
  // An edited event chart keeps its new moment when it is shifted or rebuilt later.
  if (ist_ereignis(c)) c->event_jd = c->julian_day;
  speichern(*c, &frueher);
  s_.geaendert = true;
  refresh();
  return true;
}

// Writes the slot at undo_pos and advances modulo kUndoPlaetze, so the eleventh entry overwrites
// the oldest; undo_pos 9 writes slot 9 and moves to 0. A single chart given twice is copied once.
std::uint64_t Workspace::undo_eintragen(const std::string& label, horoskop* a, horoskop* b) {
  UndoEintrag& e = s_.undo[s_.undo_pos];
  e = UndoEintrag{};
  e.nummer = ++undo_nummer_;
  if (b == a) b = nullptr;
  try {
    if (a != nullptr) e.kopie[0] = std::make_unique<horoskop>(*a);
    if (b != nullptr) e.kopie[1] = std::make_unique<horoskop>(*b);
    e.live = {a, b};
    e.label = label;
  } catch (const std::bad_alloc&) {
    e = UndoEintrag{};
    tell(kSpeicherMeldung);
  }
  s_.undo_pos = (s_.undo_pos + 1) % kUndoPlaetze;
  return e.nummer;
}

bool Workspace::undo_verwerfen(std::uint64_t nummer) {
  // Adding kUndoPlaetze before subtracting avoids unsigned underflow: undo_pos 0 gives slot 9.
  const std::size_t i = (s_.undo_pos + kUndoPlaetze - 1) % kUndoPlaetze;
  if (s_.undo[i].nummer != nummer || s_.undo[i].label.empty()) return false;
  undo_verwerfen();
  return true;
}

// Stepping back makes the older entry the last one, so repeated calls walk back through the ring.
void Workspace::undo_verwerfen() {
  const std::size_t i = (s_.undo_pos + kUndoPlaetze - 1) % kUndoPlaetze;
  s_.undo[i] = UndoEintrag{};
  s_.undo_pos = i;
}

bool Workspace::rueckgaengig_moeglich() const {
  const std::size_t i = (s_.undo_pos + kUndoPlaetze - 1) % kUndoPlaetze;
  return !s_.undo[i].label.empty();
}

// An empty slot yields the bare prefix; callers check rueckgaengig_moeglich first.
std::string Workspace::rueckgaengig_text() const {
  const std::size_t i = (s_.undo_pos + kUndoPlaetze - 1) % kUndoPlaetze;
  return "Rückgängig " + s_.undo[i].label;
}

bool Workspace::rueckgaengig() {
  const std::size_t i = (s_.undo_pos + kUndoPlaetze - 1) % kUndoPlaetze;
  UndoEintrag& e = s_.undo[i];
  if (e.label.empty()) return false;
  for (std::size_t k = 0; k < 2; ++k) {
    // Copies are assigned into the live charts, so pointers held elsewhere stay valid; a side
    // cleared by vergessen restores nothing.
    if (e.live[k] != nullptr && e.kopie[k]) *e.live[k] = *e.kopie[k];
  }
  e = UndoEintrag{};
  // Stepping back lets the previous entry be undone next.
  s_.undo_pos = i;
  s_.geaendert = true;
  refresh();
  return true;
}

// ----- moving and deleting

horoskop* Workspace::basis_von(horoskop* h) {
  // A non-event chart, including nullptr, is its own base; an event chart's base is the listed
  // chart whose type and id match its source link.
  if (!ist_ereignis(h)) return h;
  for (auto& c : s_.liste)
    if (c.get() != h && c->calc_typ == h->src_calctyp && c->VR_ID == h->src_ID) return c.get();
  return nullptr;
}

bool Workspace::auf_erste_stelle(int welches) {
  horoskop* c = basis_von(welches == 0 ? s_.erstes : s_.zweites);
  const std::optional<std::size_t> p = position(c);
  if (!p) return false;
  // Taken out directly rather than through entfernen, so current pointers and undo entries keep
  // pointing at it; the list is one short, so the reinsert drops no other chart for room.
  std::unique_ptr<horoskop> u = std::move(s_.liste[*p]);
  s_.liste.erase(s_.liste.begin() + static_cast<std::ptrdiff_t>(*p));
  hinzufuegen(std::move(u));
  refresh();
  return true;
}

bool Workspace::aus_liste_loeschen(int welches) {
  horoskop* c = welches == 0 ? s_.erstes : s_.zweites;
  const std::optional<std::size_t> p = position(c);
  if (!p) return false;
  if (!ask("'" + c->Bezeichnung + " " + c->daten.Name + "' aus Liste löschen ?")) return false;
  entfernen(*p);
  s_.geaendert = true;
  refresh();
  return true;
}

// ----- houses

void Workspace::haeuser(int system) {
  // Choosing the active system again returns to the settings' default: default 0, current 1,
  // choosing 1 gives 0.
  s_.haus_system = s_.haus_system == system ? einst_.haus_system : system;
  // Only the edit charts get the new flag; other listed charts keep theirs.
  for (horoskop* h : {s_.aendern_1, s_.aendern_2})
    if (h != nullptr) h->hausflg = static_cast<std::uint8_t>(s_.haus_system);
  s_.geaendert = true;
  aendern_neu_berechnen();
}

bool Workspace::aendern_neu_berechnen() {
  bool eines = false;
  rechnet_ = true;
  // Only a result of 1 counts as success; a chart shared by both edit pointers is recalculated
  // once.
  if (s_.aendern_1 != nullptr) eines = recalculate(*s_.aendern_1, ctx_) == 1;
  if (s_.aendern_2 != nullptr && s_.aendern_2 != s_.aendern_1)
    eines = (recalculate(*s_.aendern_2, ctx_) == 1) || eines;
  rechnet_ = false;
  nachtragen();
  if (eines) refresh();
  return eines;
}

// The lowest bit not equal to any partnership chart's partner_bit: charts holding 1<<0 and 1<<2
// give 1.
std::optional<int> Workspace::freies_partner_bit() {
  for (int b = 0; b < 32; ++b) {
    const std::uint32_t bit = std::uint32_t{1} << b;
    const bool belegt = std::any_of(s_.liste.begin(), s_.liste.end(), [&](const auto& h) {
      return is_partnership_type(h->calc_typ) && h->partner_bit == bit;
    });
    if (!belegt) return b;
  }
  tell(kPartnerBitsErschoepft);
  return std::nullopt;
}

// ----- events

ereignis Workspace::hier_und_jetzt_daten() const {
  // When moment_from_input succeeds, the event takes the normalised data and Julian day; otherwise
  // julian_day keeps its default.
  const Ortszeit z = uhr_();
  ereignis e;
  e.daten.Name = std::string(kHierUndJetzt);
  e.daten.Geschlecht = 2;
  e.daten.Gregorianisch = 1;
  e.daten.Datum = datum_text(z);
  e.daten.Zeit = uhrzeit(z);
  e.daten.Zeit_Diff = einst_.zeit_diff;
  e.daten.geo.Ort = einst_.standort.Ort;
  e.daten.geo.Land = einst_.standort.Land;
  e.daten.geo.Laenge = einst_.standort.Laenge;
  e.daten.geo.Breite = einst_.standort.Breite;
  horoskop h;
  h.daten = e.daten;
  if (h.moment_from_input()) {
    e.daten = h.daten;
    e.julian_day = h.julian_day;
  }
  return e;
}

horoskop* Workspace::uhr_stellen(horoskop* uhr) {
  grund_daten d = hier_und_jetzt_daten().daten;
  d.Name = std::string(kUhrName);
  // A pointer not in the list is not recalculated; a new clock chart is made instead.
  const bool gelistet = uhr != nullptr && position(uhr).has_value();
  horoskop neu;
  horoskop& c = gelistet ? *uhr : neu;
  c.daten = d;
  c.hausflg = static_cast<std::uint8_t>(s_.haus_system);
  rechnet_ = true;
  const bool ok = calculate(c, kFromInput, typ::Transit, ctx_) != 0;
  rechnet_ = false;
  nachtragen();
  if (!ok) return nullptr;
  if (gelistet) return uhr;
  horoskop& k = kopie_hinzufuegen(neu);
  // The clock becomes the second chart, or the first when there is none.
  als_aktuell(&k, s_.erstes == nullptr ? 0 : 1);
  s_.geaendert = true;
  return &k;
}

void Workspace::ereignis_hinzufuegen(ereignis e, bool speichern_db) {
  // An event of the same name is replaced, and storing happens before the insert so the stored
  // VR_ID goes into the list.
  std::erase_if(s_.ereignisse, [&](const ereignis& x) { return x.daten.Name == e.daten.Name; });
  if (speichern_db && store_ != nullptr) store_->store_event(e, nullptr);
  // After the same-name removal, a full list still loses its oldest event.
  if (s_.ereignisse.size() >= kListenGrenze) s_.ereignisse.pop_back();
  s_.ereignisse.insert(s_.ereignisse.begin(), std::move(e));
  s_.geaendert = true;
  if (rr_.ereignis_zeigen) rr_.ereignis_zeigen(s_.ereignisse.front());
}

bool Workspace::hier_und_jetzt() {
  if (rr_.uhr_anhalten) rr_.uhr_anhalten();
  ereignis_hinzufuegen(hier_und_jetzt_daten(), true);
  return true;
}

bool Workspace::neues_ereignis() {
  // A temporary record: making an event must not cost the chart list its oldest chart.
  horoskop h;
  vorbelegen(h, typ::Ereignis);
  h.calc_typ = typ::Ereignis;
  std::optional<horoskop> r = eingabe_zeigen(h, typ::Ereignis, false, 0);
  if (!r) return false;
  if (rr_.eingabe_merken) rr_.eingabe_merken(typ::Ereignis, kEreignisArt, r->daten);
  if (!r->moment_from_input()) return false;  // no event without a moment
  ereignis e;
  e.VR_ID = r->VR_ID;
  e.daten = r->daten;
  e.julian_day = r->julian_day;
  ereignis_hinzufuegen(std::move(e), true);
  return true;
}

bool Workspace::ereignis_aus_datenbank() {
  if (dialoge_ == nullptr) return false;
  std::optional<ereignis> e = dialoge_->ereignis_aus_datenbank();
  if (!e) return false;
  ereignis_hinzufuegen(std::move(*e), false);
  return true;
}

// The earlier event is copied so the store can replace its row. The data is always taken; when the
// moment computes, the data is taken again in its normalised form with the Julian day.
bool Workspace::ereignis_aendern(std::size_t index) {
  if (index >= s_.ereignisse.size() || dialoge_ == nullptr) return false;
  const ereignis frueher = s_.ereignisse[index];
  horoskop h;
  h.daten = frueher.daten;
  h.record_kind = kEreignisArt;
  h.calc_typ = typ::Ereignis;
  std::optional<horoskop> r = eingabe_zeigen(h, typ::Ereignis, true, 0);
  if (!r) return false;
  ereignis& e = s_.ereignisse[index];
  e.daten = r->daten;
  // The stored Julian day follows the new date and time.
  if (r->moment_from_input()) {
    e.daten = r->daten;
    e.julian_day = r->julian_day;
  }
  if (store_ != nullptr) store_->store_event(e, &frueher);
  s_.geaendert = true;
  return true;
}

bool Workspace::ereignis_loeschen(std::size_t index) {
  if (index >= s_.ereignisse.size()) return false;
  // Event charts already built from this event are not touched.
  s_.ereignisse.erase(s_.ereignisse.begin() + static_cast<std::ptrdiff_t>(index));
  s_.geaendert = true;
  return true;
}

// The type comes from the document's event type, and event_jd fixes the moment computed from the
// base data as the reference for later shifts.
void Workspace::zum_ereignis_horoskop(horoskop& x) {
  x.record_kind = kEreignisArt;
  x.calc_typ = static_cast<std::int8_t>(s_.ereignis_typ);
  x.hausflg = static_cast<std::uint8_t>(s_.haus_system);
  x.moment_from_input();
  x.event_jd = x.julian_day;
}

// Checks method, base chart and event moment before changing anything. Afterwards (0, 0) makes the
// event chart first and first edit chart; (0, 1) leaves the base as first edit chart and makes the
// event chart second; (1, 1) makes it second and second edit chart.
bool Workspace::ereignis_anwenden(const ereignis& e, std::size_t methode, int quelle, int ziel) {
  if (methode >= ereignis_methoden.size()) return false;
  // No base chart, or an event chart whose radix has left the list: nothing is applied.
  horoskop* b = basis_von(quelle == 0 ? s_.erstes : s_.zweites);
  if (b == nullptr) return false;
  horoskop probe;
  probe.daten = e.daten;
  if (!probe.moment_from_input()) return false;

  const int typ_neu = ereignis_methoden[methode];
  // The document counts as changed only when the event type really changes.
  if (s_.ereignis_typ != typ_neu) s_.geaendert = true;
  s_.ereignis_typ = typ_neu;

  if (quelle == 0) {
    s_.aendern_1 = b;
    if (ziel == 1) s_.zweites = s_.aendern_2 = s_.erstes;
  } else {
    s_.aendern_2 = b;
    if (ziel == 0) s_.erstes = s_.aendern_1 = s_.zweites;
  }

  const std::size_t z = ziel == 0 ? 0 : 1;
  // The slot is created once and reused, so windows holding its pointer keep seeing the same
  // object.
  if (!s_.ereignis_h[z]) s_.ereignis_h[z] = std::make_unique<horoskop>();
  horoskop& x = *s_.ereignis_h[z];
  vergessen(&x);  // a reused event chart is another chart now
  x.reset_chart();
  x.daten = e.daten;
  zum_ereignis_horoskop(x);
  x.src_calctyp = b->calc_typ;
  x.src_ID = b->VR_ID;
  // The fixed event moment goes back into the base data before the recalculation.
  x.input_from_julian_day(x.event_jd);

  if (z == 0) {
    s_.erstes = s_.aendern_1 = &x;
  } else {
    s_.zweites = s_.aendern_2 = &x;
  }
  rechnet_ = true;
  recalculate(x, ctx_);
  rechnet_ = false;
  nachtragen();
  refresh();
  if (rr_.verschieben_auffrischen) rr_.verschieben_auffrischen();
  return true;
}

bool Workspace::ereignissteuerung_oeffnen() {
  // A cancelled new event leaves the list empty, and false keeps the control closed.
  if (s_.ereignisse.empty()) neues_ereignis();
  return !s_.ereignisse.empty();
}

void Workspace::ereignissteuerung_schliessen(std::size_t methode) {
  // An out-of-range method leaves the event type unchanged.
  if (methode < ereignis_methoden.size()) {
    const int t = ereignis_methoden[methode];
    if (t != s_.ereignis_typ) s_.geaendert = true;
    s_.ereignis_typ = t;
  }
  horoskop* erstes = basis_von(s_.erstes);
  horoskop* zweites = basis_von(s_.zweites);
  aktuelle_setzen(erstes, zweites);
  refresh();
}

// ----- settings

void Workspace::allgemeine_einstellungen(const Einstellungen& neu) {
  // The document's house system is reset to the settings' value, and every listed chart and
  // event-slot chart with a non-negative type is recalculated under the new switches.
  einst_ = neu;
  ctx_.set_switches(neu.schalter);
  ctx_.solar_arc = neu.sonnenbogen;
  ctx_.secondary_at_residence = neu.sek_aufenthaltsort;
  s_.haus_system = neu.haus_system;
  std::vector<horoskop*> alle;
  for (auto& h : s_.liste) alle.push_back(h.get());
  for (auto& h : s_.ereignis_h)
    if (h) alle.push_back(h.get());
  // Charts offered during the loop are queued, so the collected pointers stay valid until
  // nachtragen.
  rechnet_ = true;
  for (horoskop* h : alle) {
    if (h->calc_typ >= 0) recalculate(*h, ctx_);
  }
  rechnet_ = false;
  nachtragen();
  refresh();
}

void Workspace::aspekte_und_orben() {
  if (rr_.orben_schreiben) rr_.orben_schreiben();
  refresh();
}

void Workspace::darstellung_und_farben() {
  refresh();
}

// ----- new document

bool Workspace::neuer_arbeitsbereich() {
  if (rr_.uhr_anhalten) rr_.uhr_anhalten();
  // The old state and the file fields are kept aside, so any failure below restores the document
  // unchanged.
  Zustand alt = std::move(s_);
  const std::uint32_t alt_seitenfeld = seitenfeld, alt_res1 = reserviert_1;
  const std::uint16_t alt_res2 = reserviert_2;
  const auto alt_such = such_parameter;
  s_ = Zustand{};
  s_.haus_system = einst_.haus_system;
  seitenfeld = 0;
  reserviert_1 = 0;
  reserviert_2 = 0;
  such_parameter.fill(0);

  bool ok = false;
  if (einst_.hier_und_jetzt) {
    horoskop t;
    t.daten = hier_und_jetzt_daten().daten;
    t.hausflg = static_cast<std::uint8_t>(s_.haus_system);
    if (calculate(t, kFromInput, typ::Transit, ctx_)) {
      als_aktuell(&kopie_hinzufuegen(t), 0);
      ok = true;
    }
  } else if (dialoge_ != nullptr) {
    switch (dialoge_->neuer_arbeitsbereich()) {
      case NeuesDokument::Eingabe:
        ok = neues_radix(0);
        break;
      case NeuesDokument::Datenbank:
        ok = aus_datenbank(0);
        break;
      case NeuesDokument::Abbrechen:
        break;
    }
  }
  // Success also needs a first chart, since its name becomes the title.
  if (!ok || s_.erstes == nullptr) {
    s_ = std::move(alt);
    seitenfeld = alt_seitenfeld;
    reserviert_1 = alt_res1;
    reserviert_2 = alt_res2;
    such_parameter = alt_such;
    return false;
  }
  s_.titel = s_.erstes->daten.Name;
  refresh();
  return true;
}

// ----- shifting

bool Workspace::verschiebbar(const horoskop* h) {
  // Event charts can always be shifted; other charts only when their type is not derived.
  return h != nullptr && (ist_ereignis(h) || !is_derived_type(h->calc_typ));
}

bool Workspace::verschieben(int welches, double schritt) {
  // A zero step changes nothing and reports no recalculation.
  if (schritt == 0.0) return false;
  horoskop* c = welches == 0 ? s_.erstes : s_.zweites;
  if (!verschiebbar(c)) return false;
  // An event chart restarts from event_jd, and zum_ereignis_horoskop then stores the shifted
  // moment as event_jd, so steps accumulate: 0.01 Julian centuries moves it 365.25 days each time.
  if (ist_ereignis(c)) {
    c->input_from_julian_day(c->event_jd);
    c->moment_from_input();
  }
  c->t_1900 += schritt;
  c->input_from_moment();
  if (ist_ereignis(c)) zum_ereignis_horoskop(*c);
  bool eines = false;
  rechnet_ = true;
  // Both current charts are recalculated, not only the shifted one; a chart shared by both
  // pointers is recalculated once.
  if (s_.erstes != nullptr) eines = recalculate(*s_.erstes, ctx_) == 1;
  if (s_.zweites != nullptr && s_.zweites != s_.erstes)
    eines = (recalculate(*s_.zweites, ctx_) == 1) || eines;
  rechnet_ = false;
  nachtragen();
  if (eines) refresh();
  return eines;
}

}  // namespace chart
