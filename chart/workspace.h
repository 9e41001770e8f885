// The document's working set of charts: the chart and event lists, the current charts, the
// commands that make, edit, move, delete and undo charts, house systems, event charts and the
// application of an event with a method. Dialogs, messages, the database and the clock are
// reached through interfaces so that the window program only wires them up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/ephemeris.h"
#include "chart/calc.h"
#include "chart/horoskop.h"

namespace chart {

inline constexpr std::size_t kListenGrenze = 40;  // charts and events of a document
inline constexpr std::size_t kUndoPlaetze = 10;
inline constexpr int kStandardEreignisTyp = typ::TransitLangsam;

inline constexpr const char* kSpeicherMeldung =
    "Nicht genügend Arbeitsspeicher!\n\nBeenden Sie Vireon, schließen Sie alle "
    "anderen Anwendungen\n\nund starten Sie Vireon erneut.";
inline constexpr const char* kPartnerBitsErschoepft =
    "Der Speicher für Partnerschafts-Horoskope ist erschöpft (max. 32)!\n\nLegen Sie eine neue "
    "Datei an, um weitere Horoskope zu berechnen";
inline constexpr std::string_view kHierUndJetzt = "Hier und Jetzt";
inline constexpr std::string_view kUhrName = "Uhr";

// Methods of the event control, in the order offered: index -> chart type.
inline constexpr std::array<int, 11> ereignis_methoden{
    typ::Transit,      typ::TransitLangsam, typ::Solar,    typ::Lunar,
    typ::Sonnenbogen,  typ::Sekundaer,      typ::PADirekt, typ::PAKonvers,
    typ::Alterspunkt1, typ::Rhythmus,       typ::MultipleI};
// Index of the method of a chart type, else 0 (the first).
std::size_t methode_von_typ(int calc_typ);

// The answer when a chart new to the database carries the name and title of a stored chart
// with other birth data: another person of the same name, or the stored one corrected.
enum class SameName { Replace, AddNew, Cancel };

// Storing in the horoscope database. The database implements it; tests use a double.
class ChartStore {
 public:
  virtual ~ChartStore() = default;
  // A chart of type 0..5 or an event chart (record_kind 6). A chart read from the store (its
  // VR_ID) updates its own row; the row described by `previous` is replaced when given; the
  // row of the same name, title and birth data is updated; a stored chart of the same name
  // and title with other birth data is replaced or kept beside it as `same_name` answers.
  // Sets VR_ID. False when it could not be stored (the store has told the user) or the
  // question was cancelled.
  virtual bool store_chart(horoskop& h, const horoskop* previous) = 0;
  // An event; the row of `previous` (or of the same name) is replaced. Sets VR_ID.
  virtual bool store_event(ereignis& e, const ereignis* previous) = 0;
  // A chart by type and id, its moment prepared; nothing when there is none.
  virtual std::optional<horoskop> read_chart(int calc_typ, std::uint32_t id) = 0;

  // The question for a new chart whose name and title are stored with other birth data
  // ("Ersetzen" / "Als neue Person speichern" / "Abbrechen" in the program). Empty: the
  // store's own default.
  std::function<SameName(const horoskop& neu)> same_name;
};

// Two charts of one name and title are the same person when they share the row or the birth
// data.
bool same_person(const horoskop& a, const horoskop& b);

// The input pages.
enum class Seite {
  Grunddaten,  // "Eingabe-Daten" ("Ereignis-Daten" for an event)
  Personar,    // "Eingabe Personar"
  SolarLunar,  // "Eingabe Solar - Lunar Zusatzangaben"
  Composite    // "Composite - Kombin"
};

struct EingabeAnfrage {
  Seite seite = Seite::Grunddaten;
  int calc_typ = 0;
  bool aendern = false;              // edit mode
  bool ereignis = false;             // titled "Ereignis-Daten"
  const horoskop* quelle = nullptr;  // source of the Personar and Solar-Lunar pages; valid
                                     // during the call only
};

enum class NeuesDokument { Eingabe, Datenbank, Abbrechen };

// The dialogs. Each returns the chart with the page's fields filled in, or nothing on cancel.
// Grunddaten: the base data. Personar: personar_mask (new) or personar (edit). SolarLunar:
// jahr (Solar) or Datum (Lunar), h_anzahl and the place. Composite: Name, Text1, Text2, the
// place and, for types 4 and 5, ref_id.
class Dialoge {
 public:
  virtual ~Dialoge() = default;
  virtual std::optional<horoskop> eingabe(const horoskop& h, const EingabeAnfrage& anfrage) = 0;
  // "Neues Dokument" (`neuer_arbeitsbereich`).
  virtual NeuesDokument neuer_arbeitsbereich() = 0;
  // The database selection; a chart read with its moment prepared, or an event.
  virtual std::optional<horoskop> horoskop_aus_datenbank() = 0;
  virtual std::optional<ereignis> ereignis_aus_datenbank() = 0;
};

// Messages, questions and notices to the rest of the program. Every member may be empty.
struct Rueckrufe {
  std::function<void(const std::string&)> meldung;
  std::function<bool(const std::string&)> frage;  // yes/no; empty answers no
  astro::MissingDataQuestion fehlende_daten;      // true stops the calculation
  std::function<void()> ansichten_auffrischen;
  std::function<void()> uhr_anhalten;  // the clock of the event control
  std::function<bool()> uhr_laeuft;
  std::function<void(const ereignis&)> ereignis_zeigen;  // opens the event control as needed
  std::function<void(int calc_typ, int record_kind, const grund_daten&)> eingabe_merken;
  std::function<void()> orben_schreiben;  // "orb_par.ini"
  std::function<void()> verschieben_auffrischen;
};

// What the workspace reads from the program settings.
struct Einstellungen {
  int haus_system = 0;
  geo_daten standort;           // default place and computer location
  double zeit_diff = -1.0;      // its zone, h.mmss
  bool hier_und_jetzt = false;  // "Immer mit 'Hier und Jetzt' beginnen ?"
  BodySwitches schalter;
  SolarArcMethod sonnenbogen = SolarArcMethod::Naibod;
  bool sek_aufenthaltsort = false;
};

struct Ortszeit {
  int jahr = 2000, monat = 1, tag = 1, stunde = 0, minute = 0, sekunde = 0;
};
using Uhr = std::function<Ortszeit()>;
Ortszeit systemuhr();

class Workspace : public ChartSource {
 public:
  Workspace(astro::Ephemeris& eph, Einstellungen einstellungen, ChartStore* store, Dialoge* dialoge,
            Rueckrufe rueckrufe, Uhr uhr = systemuhr);
  ~Workspace() override;
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // ----- lists and current charts
  std::size_t anzahl() const { return s_.liste.size(); }
  horoskop& horoskop_an(std::size_t i) { return *s_.liste.at(i); }
  const horoskop& horoskop_an(std::size_t i) const { return *s_.liste.at(i); }
  std::optional<std::size_t> position(const horoskop* h) const;
  const std::vector<ereignis>& ereignisse() const { return s_.ereignisse; }

  horoskop* erstes() const { return s_.erstes; }
  horoskop* zweites() const { return s_.zweites; }
  horoskop* erstes_aendern() const { return s_.aendern_1; }
  horoskop* zweites_aendern() const { return s_.aendern_2; }
  // The active chart window's pair (selectors, window activation); edit charts follow.
  void aktuelle_setzen(horoskop* erstes, horoskop* zweites);
  // The window's event chart for target 0 or 1 (nullptr until an event was applied).
  horoskop* ereignis_horoskop(int ziel) const;

  // Adding a chart: clean-up, the same name, title and type replaced, inserted at the front.
  // A full list gives up its oldest chart.
  horoskop& hinzufuegen(std::unique_ptr<horoskop> h);
  horoskop& kopie_hinzufuegen(const horoskop& h);
  // A chart of the list by type and database id.
  horoskop* finden(int calc_typ, std::uint32_t id);

  // The document's fields kept in its file.
  int ereignis_typ() const { return s_.ereignis_typ; }
  void set_ereignis_typ(int t) { s_.ereignis_typ = t; }
  std::uint32_t seitenfeld = 0;
  std::uint32_t reserviert_1 = 0;
  std::uint16_t reserviert_2 = 0;
  std::array<std::uint16_t, 10> such_parameter{};

  // Replaces the content with a document read from a file (lists in order, current charts
  // by position; a position outside the list counts as 0).
  void dokument_uebernehmen(std::vector<horoskop> horoskope, std::vector<ereignis> ereignisse,
                            int aktiv_1, int aktiv_2);
  std::vector<horoskop> horoskope_kopieren() const;

  bool geaendert() const { return s_.geaendert; }
  void set_geaendert(bool g) { s_.geaendert = g; }
  // The title: the Name of the first chart of a new document.
  const std::string& titel() const { return s_.titel; }

  // ----- "&Mehr"
  // A new chart of type t through the input sheet and the calculation with its series;
  // `quelle` selects the source among the current charts, `ziel` the one replaced.
  bool neues_horoskop(int t, int quelle, int ziel);
  bool neues_radix(int ziel) { return neues_horoskop(typ::Radix, 0, ziel); }
  bool aus_datenbank(int ziel);
  // Personar, Solar, Lunar, Composite and Kombin are offered for a radix or partnership chart.
  bool weiteres_erlaubt(int quelle) const;

  // ----- editing and undo
  bool aendern(int welches);  // "Ändern 1. Horoskop" (0), "Ändern 2. Horoskop" (1)
  // Returns the entry's number for undo_verwerfen.
  std::uint64_t undo_eintragen(const std::string& label, horoskop* a, horoskop* b = nullptr);
  void undo_verwerfen();  // the last entry dropped without restoring
  // Drops the entry of that number, without restoring, when it is still the last one
  // ("Verschieben" closed without a shift that recalculated something).
  bool undo_verwerfen(std::uint64_t nummer);
  bool rueckgaengig();
  bool rueckgaengig_moeglich() const;
  std::string rueckgaengig_text() const;  // "Rückgängig " + label

  // ----- moving and deleting ("aktuelles Horoskop auf 1. Stelle", "... aus Liste löschen")
  bool auf_erste_stelle(int welches);
  bool aus_liste_loeschen(int welches);

  // ----- houses: "Koch Häuser" 0, "Placidus Häuser" 1, "30 Grad Häuser" 2
  void haeuser(int system);
  int haus_system() const { return s_.haus_system; }
  // Both edit charts by their own type; true when one succeeded (views refreshed then).
  bool aendern_neu_berechnen();

  // ----- partnership groups: the lowest free bit (0..31), or nothing with the message.
  std::optional<int> freies_partner_bit();

  // ----- events
  ereignis hier_und_jetzt_daten() const;
  // The clock chart: the present moment as a Transit chart named "Uhr". Without `uhr` a new
  // one is made and becomes the second chart (the first when there is none); a listed `uhr`
  // is recalculated in place. Nothing when it could not be calculated.
  horoskop* uhr_stellen(horoskop* uhr);
  bool hier_und_jetzt();                      // "&Hier und Jetzt"
  bool neues_ereignis();                      // "Neues Ereignis eingeben"
  bool ereignis_aus_datenbank();              // "Neues Ereignis aus Datenbank"
  bool ereignis_aendern(std::size_t index);   // "aktuelles Ereignis ändern"
  bool ereignis_loeschen(std::size_t index);  // "aktuelles Ereignis löschen"
  void ereignis_hinzufuegen(ereignis e, bool speichern);
  // Makes `x` an event chart of the document's event type from its base data.
  void zum_ereignis_horoskop(horoskop& x);
  // Applying an event with a method (index into ereignis_methoden); "Für 1 --> 1" is
  // (0, 0), "Für 1 --> 2" (0, 1), "Für 2 --> 2" (1, 1). False when nothing was applied.
  bool ereignis_anwenden(const ereignis& e, std::size_t methode, int quelle, int ziel);
  // "&Ereignissteuerung": with an empty event list "Neues Ereignis eingeben" runs first;
  // false when the list is still empty (the control does not open).
  bool ereignissteuerung_oeffnen();
  // Closing the control: the method shown becomes the event type, and current event charts
  // give way to their radix in the list (none when it has left the list).
  void ereignissteuerung_schliessen(std::size_t methode);
  // A chart itself, or for an event chart its radix in the list (nullptr when that has left
  // the list): what another chart window shows once the event control has closed.
  horoskop* basis(horoskop* h) { return basis_von(h); }

  // ----- settings: "Allgemeine Einstellungen" (new settings, every chart recalculated),
  // "Aspekte und Orben", "Darstellung und Farben".
  void allgemeine_einstellungen(const Einstellungen& neu);
  void aspekte_und_orben();
  void darstellung_und_farben();

  // ----- a new document (`neuer_arbeitsbereich`); false leaves the document as it was.
  bool neuer_arbeitsbereich();

  // ----- "Verschieben um:": shifts the first (0) or second (1) chart by `schritt` Julian
  // centuries and recalculates both current charts; true when one was recalculated.
  bool verschieben(int welches, double schritt);
  static bool verschiebbar(const horoskop* h);

  CalcContext& rechnung() { return ctx_; }

  // ChartSource
  std::vector<const horoskop*> document_charts() const override;
  std::optional<horoskop> read_stored(int calc_typ, std::uint32_t id) override;
  void add_to_document(const horoskop& h) override;
  const horoskop* current_first() const override { return s_.erstes; }
  const horoskop* current_second() const override { return s_.zweites; }

 private:
  struct UndoEintrag {
    std::array<horoskop*, 2> live{};
    std::array<std::unique_ptr<horoskop>, 2> kopie;
    std::string label;
    std::uint64_t nummer = 0;
    bool leer() const { return live[0] == nullptr && live[1] == nullptr; }
  };
  struct Zustand {
    std::vector<std::unique_ptr<horoskop>> liste;
    std::vector<ereignis> ereignisse;
    horoskop* erstes = nullptr;
    horoskop* zweites = nullptr;
    horoskop* aendern_1 = nullptr;
    horoskop* aendern_2 = nullptr;
    std::array<std::unique_ptr<horoskop>, 2> ereignis_h;
    std::array<UndoEintrag, kUndoPlaetze> undo;
    std::size_t undo_pos = 0;
    int haus_system = 0;
    int ereignis_typ = kStandardEreignisTyp;
    bool geaendert = false;
    std::string titel;
  };

  void tell(const std::string& text) const;
  bool ask(const std::string& text) const;
  void refresh() const;
  std::unique_ptr<horoskop> entfernen(std::size_t p);  // references repaired
  void vergessen(const horoskop* h);                   // a destroyed chart leaves the undo ring
  void nachtragen();                                   // database members read meanwhile
  void vorbelegen(horoskop& h, int t) const;
  std::optional<horoskop> eingabe_zeigen(const horoskop& h, int t, bool aendern, int quelle);
  const horoskop* quelle_von(int quelle) const;
  horoskop* basis_von(horoskop* h);
  void als_aktuell(horoskop* h, int ziel);
  void speichern(horoskop& h, const horoskop* frueher);
  static bool speicherbar(const horoskop& h);
  std::string ereignis_name() const;

  CalcContext ctx_;
  Einstellungen einst_;
  ChartStore* store_;
  Dialoge* dialoge_;
  Rueckrufe rr_;
  Uhr uhr_;
  Zustand s_;
  bool rechnet_ = false;
  std::uint64_t undo_nummer_ = 0;
  std::vector<horoskop> nachzutragen_;
};

}  // namespace chart
