/*
 * Dialog for the general program settings, with three tabs (astrology options, per-body planet
 * rows, program and location data) that edit a storage::programm_para held by reference. zeigen
 * copies para_ into the widgets. uebernehmen validates the coordinates, zone and half-sum orb,
 * writes every widget back into para_, then calls zeigen again so the fields show the stored form.
 * "Übernehmen" applies without closing; OK applies and also writes the settings file. The
 * EinstellungenUmfeld callbacks supply messages, directory choice, place lookup and the country
 * list; a missing one falls back to a file dialog or leaves its button without effect.
 */
#include "shell/dialoge/allgemeine_einstellungen.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "analysis/orbs.h"
#include "astro/bodies.h"
#include "astro/calendar.h"
#include "astro/ephemeris_files.h"
#include "astro/typed_input.h"
#include "base/stored_path.h"
#include "places/terrava.h"
#include "settings/settings_file.h"

namespace dialoge {

namespace {

// Buttons get ids 0, 1, 2, … in list order, and these ids are exactly the values stored in para_.
QButtonGroup* auswahl(QWidget* eltern, QVBoxLayout* l, std::initializer_list<const char*> texte,
                      const QString& name) {
  auto* g = new QButtonGroup(eltern);
  int i = 0;
  for (const char* t : texte) {
    auto* r = new QRadioButton(QString::fromUtf8(t));
    // Object names are the given prefix plus the id, for example "haus0" to "haus2".
    r->setObjectName(QStringLiteral("%1%2").arg(name).arg(i));
    g->addButton(r, i++);
    l->addWidget(r);
  }
  return g;
}

QCheckBox* kasten(const char* text, const QString& name) {
  auto* c = new QCheckBox(QString::fromUtf8(text));
  c->setObjectName(name);
  return c;
}

QLineEdit* feld(const QString& name, int breite = 0) {
  auto* e = new QLineEdit;
  e->setObjectName(name);
  if (breite > 0) e->setMaximumWidth(breite);
  return e;
}

// Checkboxes are stored as 0 or 1 in the int16 fields of programm_para.
std::int16_t an(const QCheckBox* c) {
  return c->isChecked() ? 1 : 0;
}

void waehle(QButtonGroup* g, int id) {
  // A stored value without a matching button leaves the group unchecked instead of failing.
  if (QAbstractButton* b = g->button(id)) b->setChecked(true);
}

std::int16_t gewaehlt(const QButtonGroup* g) {
  // checkedId() is -1 when nothing is checked; that is stored as 0, the first choice.
  return static_cast<std::int16_t>(std::max(0, g->checkedId()));
}

// A comma counts as decimal separator and blank text counts as 0, not as an error; " 2,30 " gives
// 2.3, while "abc" or "inf" gives nothing.
std::optional<double> zahl(const QString& text) {
  QString t = text.trimmed();
  t.replace(u',', u'.');
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (t.isEmpty()) return 0.0;
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

// Coordinates look as in the input sheets.
QString koordinate_text(double packed, int limit) {
  return to_qstring(astro::long_lat_field_text(packed, limit));
}

// The value is in packed degrees.minutes(seconds) form; two decimals suffice unless digits remain
// after the minutes, so 1.3 shows as "1.30" and 1.3045 as "1.3045".
QString gepackt_text(double v) {
  const double h = v * 100.0;
  // The tolerance absorbs binary rounding: 1.3 * 100 is not exactly 130, but the difference lies
  // far below 1e-7.
  const bool sekunden = std::fabs(h - std::round(h)) > 1e-7;
  return QString::number(v, 'f', sekunden ? 4 : 2);
}

allgemeine_einstellungen::allgemeine_einstellungen(storage::programm_para& para, int seite,
                                                   EinstellungenUmfeld umfeld, QWidget* parent)
    : QDialog(parent), para_(para), umfeld_(std::move(umfeld)) {
  setWindowTitle(QStringLiteral("Allgemeine Einstellungen"));
  setObjectName(QStringLiteral("allgemeine_einstellungen"));
  seiten_ = new QTabWidget;
  seiten_->setObjectName(QStringLiteral("seiten"));
  seiten_->addTab(astrologie_seite(), QStringLiteral("Astrologie Parameter"));
  seiten_->addTab(planeten_seite(), QStringLiteral("Planeten Parameter"));
  seiten_->addTab(programm_seite(), QStringLiteral("Programm Parameter"));
  // A page index outside the three tabs falls back to the first tab.
  seiten_->setCurrentIndex(seite >= 0 && seite < 3 ? seite : 0);

  auto* knoepfe = new QDialogButtonBox;
  knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)
      ->setObjectName(QStringLiteral("ok"));
  knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("abbrechen"));
  auto* anwenden = knoepfe->addButton(QStringLiteral("Übernehmen"), QDialogButtonBox::ApplyRole);
  anwenden->setObjectName(QStringLiteral("uebernehmen"));
  connect(knoepfe, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(knoepfe, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Applying keeps the dialog open; a validation error leaves para_ unchanged and shows the
  // offending field.
  connect(anwenden, &QPushButton::clicked, this, [this] { uebernehmen(); });
  auto* l = new QVBoxLayout(this);
  l->addWidget(seiten_);
  l->addWidget(knoepfe);
  // All three pages must exist before zeigen runs, since it fills widgets on every page.
  zeigen();
}

QWidget* allgemeine_einstellungen::astrologie_seite() {
  auto* w = new QWidget;
  auto* haus_box = new QGroupBox(QString::fromUtf8("Häusersystem"));
  auto* hl = new QVBoxLayout(haus_box);
  haus_ = auswahl(w, hl, {"Koch", "Placidus", "30 Grad"}, QStringLiteral("haus"));
  auto* sb_box = new QGroupBox(QStringLiteral("Sonnenbogen:"));
  auto* sl = new QVBoxLayout(sb_box);
  sonnenbogen_ = auswahl(w, sl, {"Naibod", "1 Grad", "Individuell"}, QStringLiteral("sonnenbogen"));
  auto* regel_box = new QGroupBox(QStringLiteral("Aspekt Berechnung:"));
  auto* rl = new QVBoxLayout(regel_box);
  orb_regel_ =
      auswahl(w, rl, {"größeren Orbis wählen", "Mittelwert wählen", "kleineren Orbis wählen"},
              QStringLiteral("orb_regel"));
  sek_ort_ = kasten("Sekundär Progressionen mit Aufenthalts-Ort ? (sonst Geburtsort)",
                    QStringLiteral("sek_ort"));
  // Five characters allow a value such as "12.30" in degrees.minutes form.
  hs_orb_ = feld(QStringLiteral("hs_orb"), 60);
  hs_orb_->setMaxLength(5);
  taeger_ = kasten("Methode Taeger", QStringLiteral("taeger"));
  elemente_ = kasten("Erweiterte Elementen-Analyse ?", QStringLiteral("elemente"));
  spannung_ = kasten("Spannungsherrscher mit AC und MC ?", QStringLiteral("spannung"));
  hauswechsel_ = kasten("Listen mit Häuser-Wechsel?", QStringLiteral("hauswechsel"));
  zeichenwechsel_ = kasten("Listen mit Zeichen-Wechsel?", QStringLiteral("zeichenwechsel"));

  auto* oben = new QHBoxLayout;
  oben->addWidget(haus_box);
  oben->addWidget(sb_box);
  oben->addWidget(regel_box);
  auto* hs = new QHBoxLayout;
  hs->addWidget(new QLabel(QString::fromUtf8("Orbis für Halbsummen:")));
  hs->addWidget(hs_orb_);
  hs->addStretch();
  auto* l = new QVBoxLayout(w);
  l->addLayout(oben);
  l->addWidget(sek_ort_);
  l->addLayout(hs);
  for (QWidget* c : {static_cast<QWidget*>(taeger_), static_cast<QWidget*>(elemente_),
                     static_cast<QWidget*>(spannung_), static_cast<QWidget*>(hauswechsel_),
                     static_cast<QWidget*>(zeichenwechsel_)})
    l->addWidget(c);
  l->addStretch();
  return w;
}

QWidget* allgemeine_einstellungen::planeten_seite() {
  auto* w = new QWidget;
  auto* g = new QGridLayout(w);
  g->setVerticalSpacing(1);
  const char* koepfe[] = {"Verwendet?", "Transit langs.", "Sekundär", "Element-Werte",
                          "Hausvorlauf"};
  for (int c = 0; c < 5; ++c) {
    auto* k = new QLabel(QString::fromUtf8(koepfe[c]));
    k->setStyleSheet(QStringLiteral("font-weight: bold"));
    g->addWidget(k, 0, c);
  }
  for (std::size_t z = 0; z < kPlanetenZeilen.size(); ++z) {
    const int b = kPlanetenZeilen[z];
    const int row = static_cast<int>(z) + 1;
    // Bodies numbered above 15 get no "used" checkbox, transit checkbox or house-lead spin box;
    // zeigen and uebernehmen test these pointers before using them.
    const bool achse = b > 15;
    const QString name = to_qstring(astro::body_names[static_cast<std::size_t>(b)]);
    if (!achse) {
      // The body name is set afterwards because kasten takes a UTF-8 C string while the name is
      // already a QString.
      verwendet_[z] = kasten("", QStringLiteral("verwendet%1").arg(b));
      verwendet_[z]->setText(name);
      g->addWidget(verwendet_[z], row, 0);
      transit_[z] = kasten("", QStringLiteral("transit%1").arg(b));
      g->addWidget(transit_[z], row, 1, Qt::AlignHCenter);
    } else {
      g->addWidget(new QLabel(QStringLiteral("      ") + name), row, 0);
    }
    sekundaer_[z] = kasten("", QStringLiteral("sekundaer%1").arg(b));
    g->addWidget(sekundaer_[z], row, 2, Qt::AlignHCenter);
    element_[z] = new QSpinBox;
    element_[z]->setObjectName(QStringLiteral("element%1").arg(b));
    // The spin box ranges (0–99 here, 0–30 for house lead) keep the int16 casts in uebernehmen in
    // range.
    element_[z]->setRange(0, 99);
    g->addWidget(element_[z], row, 3);
    if (!achse) {
      vorlauf_[z] = new QSpinBox;
      vorlauf_[z]->setObjectName(QStringLiteral("vorlauf%1").arg(b));
      vorlauf_[z]->setRange(0, 30);
      g->addWidget(vorlauf_[z], row, 4);
    }
  }
  // A stretching row below the last body keeps the rows packed at the top.
  g->setRowStretch(static_cast<int>(kPlanetenZeilen.size()) + 1, 1);
  return w;
}

QWidget* allgemeine_einstellungen::programm_seite() {
  auto* w = new QWidget;
  ort_ = feld(QStringLiteral("ort"));
  ort_->setMaxLength(50);
  land_ = feld(QStringLiteral("land"), 60);
  // The country field takes at most three characters, the size of the code filled in by
  // land_liste.
  land_->setMaxLength(3);
  laenge_ = feld(QStringLiteral("laenge"), 90);
  breite_ = feld(QStringLiteral("breite"), 90);
  zone_ = feld(QStringLiteral("zone"), 90);
  ost_ = new QRadioButton(QStringLiteral("Ost"));
  ost_->setObjectName(QStringLiteral("ost"));
  west_ = new QRadioButton(QStringLiteral("West"));
  west_->setObjectName(QStringLiteral("west"));
  // The button group makes Ost and West exclusive; zeigen always checks one of them.
  auto* zonen = new QButtonGroup(w);
  zonen->addButton(ost_);
  zonen->addButton(west_);
  name_ = feld(QStringLiteral("name"));
  name_->setMaxLength(50);
  ephem_ = feld(QStringLiteral("ephemeriden"));
  tr_ = feld(QStringLiteral("tr"));
  hier_jetzt_ = kasten("Immer mit 'Hier und Jetzt' beginnen ?", QStringLiteral("hier_jetzt"));
  auto_speichern_ =
      kasten("Dateien  automatisch \nohne Abfrage speichern ?", QStringLiteral("auto_speichern"));

  auto knopf = [](const char* text, const QString& name) {
    auto* b = new QPushButton(QString::fromUtf8(text));
    b->setObjectName(name);
    return b;
  };
  auto* ll = knopf("LL", QStringLiteral("ll"));
  auto* koord = knopf("Orts-Koordinaten", QStringLiteral("orts_koordinaten"));
  auto* such_e = knopf("Durchsuchen", QStringLiteral("ephem_durchsuchen"));
  auto* such_t = knopf("Durchsuchen", QStringLiteral("tr_durchsuchen"));
  connect(ll, &QPushButton::clicked, this, [this] { land_liste(); });
  connect(koord, &QPushButton::clicked, this, [this] { orts_koordinaten(); });
  connect(such_e, &QPushButton::clicked, this, [this] { ephemeriden_durchsuchen(); });
  connect(such_t, &QPushButton::clicked, this, [this] { tr_durchsuchen(); });

  auto* standort = new QGroupBox(QStringLiteral("Rechner Standort"));
  auto* sg = new QGridLayout(standort);
  sg->addWidget(new QLabel(QStringLiteral("Ihr Wohnort")), 0, 0);
  sg->addWidget(ort_, 0, 1, 1, 3);
  sg->addWidget(new QLabel(QStringLiteral("Land")), 1, 0);
  auto* land_zeile = new QHBoxLayout;
  land_zeile->addWidget(land_);
  land_zeile->addWidget(ll);
  land_zeile->addStretch();
  sg->addLayout(land_zeile, 1, 1);
  sg->addWidget(koord, 1, 3);
  sg->addWidget(new QLabel(QString::fromUtf8("Länge:")), 2, 0);
  sg->addWidget(laenge_, 2, 1);
  sg->addWidget(new QLabel(QStringLiteral("Breite:")), 2, 2);
  sg->addWidget(breite_, 2, 3);
  sg->addWidget(new QLabel(QStringLiteral("Zone:")), 3, 0);
  sg->addWidget(zone_, 3, 1);
  auto* ow = new QHBoxLayout;
  ow->addWidget(ost_);
  ow->addWidget(west_);
  ow->addStretch();
  sg->addLayout(ow, 3, 2, 1, 2);

  auto* pfade = new QGridLayout;
  pfade->addWidget(new QLabel(QStringLiteral("Ihr Name:")), 0, 0);
  pfade->addWidget(name_, 0, 1, 1, 2);
  pfade->addWidget(new QLabel(QStringLiteral("Ephemeriden:")), 1, 0);
  pfade->addWidget(ephem_, 1, 1);
  pfade->addWidget(such_e, 1, 2);
  pfade->addWidget(new QLabel(QStringLiteral("TR")), 2, 0);
  pfade->addWidget(tr_, 2, 1);
  pfade->addWidget(such_t, 2, 2);

  auto* l = new QVBoxLayout(w);
  l->addWidget(standort);
  l->addLayout(pfade);
  l->addWidget(hier_jetzt_);
  l->addWidget(auto_speichern_);
  l->addStretch();
  return w;
}

void allgemeine_einstellungen::zeigen() {
  const storage::programm_para& p = para_;
  waehle(haus_, p.haus_system);
  waehle(sonnenbogen_, p.sonnenbogen);
  waehle(orb_regel_, p.orb_rule);
  sek_ort_->setChecked(p.sek_aufenthaltsort != 0);
  // The orb is kept in decimal degrees without sign and shown as degrees and two-digit minutes, so
  // 1 degree 30 minutes appears as "1.30"; uebernehmen converts back with analysis::dm_to_deg.
  const astro::DegMin dm = astro::split_decimal_dm(std::fabs(p.hs_orb));
  hs_orb_->setText(QString::asprintf("%d.%02d", dm.deg, dm.min));
  taeger_->setChecked(p.methode_taeger != 0);
  elemente_->setChecked(p.erw_elemente != 0);
  spannung_->setChecked(p.spannung_ac_mc != 0);
  hauswechsel_->setChecked(p.listen_hauswechsel != 0);
  zeichenwechsel_->setChecked(p.listen_zeichenwechsel != 0);

  for (std::size_t z = 0; z < kPlanetenZeilen.size(); ++z) {
    const auto b = static_cast<std::size_t>(kPlanetenZeilen[z]);
    if (verwendet_[z]) verwendet_[z]->setChecked(p.verwendet[b] != 0);
    if (transit_[z]) transit_[z]->setChecked(p.transit_langsam[b] != 0);
    sekundaer_[z]->setChecked(p.sekundaer[b] != 0);
    element_[z]->setValue(p.element_werte[b]);
    if (vorlauf_[z]) vorlauf_[z]->setValue(p.hausvorlauf[b]);
  }

  ort_->setText(to_qstring(p.standort.Ort));
  land_->setText(to_qstring(p.standort.Land));
  laenge_->setText(koordinate_text(p.standort.Laenge, astro::kLongitudeLimit));
  breite_->setText(koordinate_text(p.standort.Breite, astro::kLatitudeLimit));
  // The stored time difference is split into an amount, shown in packed form, and a direction,
  // shown by the Ost/West buttons.
  const storage::zone_anzeige z = storage::zone_zeigen(p.zeit_diff);
  zone_->setText(gepackt_text(z.betrag));
  (z.west ? west_ : ost_)->setChecked(true);
  name_->setText(to_qstring(p.benutzer_name));
  ephem_->setText(to_qstring(p.ephem_pfad));
  tr_->setText(to_qstring(p.atlas_pfad));
  hier_jetzt_->setChecked(p.hier_und_jetzt != 0);
  auto_speichern_->setChecked(p.auto_speichern != 0);
}

bool allgemeine_einstellungen::zahl_pruefen(QLineEdit* f, const char* name, double grenze,
                                            double& wert, int koordinate) {
  std::optional<double> v;
  // A coordinate with its direction letter reads as in the input sheets; a plain number is the
  // packed degrees.minutes form.
  const QString text = f->text().trimmed();
  // Text with any letter, such as a direction letter, is parsed as a coordinate field within the
  // given limit; otherwise, and always for the zone (koordinate 0), it is read as a plain number.
  if (koordinate != 0 &&
      std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); })) {
    if (const auto k = astro::read_long_lat_field(to_std_string(text), koordinate)) v = k->value;
  } else {
    v = zahl(text);
  }
  // Minutes and seconds of the packed form below 60: 13.75 is no place.
  auto sechzig = [](double x) {
    const double a = std::fabs(x);
    // The fraction times 10000 gives MMSS: 13.75 gives 7500, so 75 minutes and the value is
    // refused; 13.3045 gives 3045, so 30 minutes 45 seconds are accepted.
    const auto mmss = static_cast<long>(std::lround((a - std::floor(a)) * 10000.0));
    return mmss / 100 < 60 && mmss % 100 < 60;
  };
  // A blank field reads as 0 and passes.
  if (v && std::fabs(*v) <= grenze && sechzig(*v)) {
    wert = *v;
    return true;
  }
  // Every field checked here lies on the program tab, so that tab is brought forward and the text
  // selected for correction.
  seiten_->setCurrentIndex(programm);
  f->setFocus();
  f->selectAll();
  // The bounds are printed as whole numbers, for example "-180 und 180".
  melden(umfeld_.meldung, this,
         std::string(name) + ": Bitte geben Sie eine Zahl zwischen " +
             std::to_string(static_cast<int>(-grenze)) + " und " +
             std::to_string(static_cast<int>(grenze)) +
             " ein (nach dem Punkt Minuten und Sekunden unter 60).");
  return false;
}

bool allgemeine_einstellungen::uebernehmen() {
  double laenge = 0, breite = 0, zone = 0;
  // The checks stop at the first bad field, so only one message appears, and nothing is written to
  // para_ until all of them pass.
  if (!zahl_pruefen(laenge_, "Länge", 180.0, laenge, astro::kLongitudeLimit) ||
      !zahl_pruefen(breite_, "Breite", 80.0, breite, astro::kLatitudeLimit) ||
      !zahl_pruefen(zone_, "Zone", 12.0, zone))
    return false;
  // Blank counts as 0; the orb is entered in degrees.minutes form and must lie between 0 and 99.
  const std::optional<double> hs = zahl(hs_orb_->text());
  if (!hs || *hs < 0.0 || *hs > 99.0) {
    seiten_->setCurrentIndex(astrologie);
    hs_orb_->setFocus();
    melden(umfeld_.meldung, this, "Bitte geben Sie eine Zahl zwischen 0 und 99 ein.");
    return false;
  }
  storage::programm_para& p = para_;
  // Radio group ids go straight into the settings; nothing checked is stored as 0.
  p.haus_system = gewaehlt(haus_);
  p.sonnenbogen = gewaehlt(sonnenbogen_);
  p.orb_rule = gewaehlt(orb_regel_);
  p.sek_aufenthaltsort = an(sek_ort_);
  p.hs_orb = analysis::dm_to_deg(*hs);
  p.methode_taeger = an(taeger_);
  p.erw_elemente = an(elemente_);
  p.spannung_ac_mc = an(spannung_);
  p.listen_hauswechsel = an(hauswechsel_);
  p.listen_zeichenwechsel = an(zeichenwechsel_);

  for (std::size_t z = 0; z < kPlanetenZeilen.size(); ++z) {
    const auto b = static_cast<std::size_t>(kPlanetenZeilen[z]);
    if (verwendet_[z]) p.verwendet[b] = an(verwendet_[z]);
    if (transit_[z]) p.transit_langsam[b] = an(transit_[z]);
    p.sekundaer[b] = an(sekundaer_[z]);
    p.element_werte[b] = static_cast<std::int16_t>(element_[z]->value());
    if (vorlauf_[z]) p.hausvorlauf[b] = static_cast<std::int16_t>(vorlauf_[z]->value());
  }
  // This is called only after every per-body array has been updated, so it works on the new
  // values.
  storage::planeten_werte_ergaenzen(p);

  p.standort.Ort = to_std_string(ort_->text().trimmed());
  p.standort.Land = to_std_string(land_->text().trimmed());
  p.standort.Laenge = laenge;
  p.standort.Breite = breite;
  // The zone is stored from its amount plus the West button; an entry of -2 with Ost checked gives
  // the same value as 2 with Ost.
  p.zeit_diff = storage::zone_uebernehmen(std::fabs(zone), west_->isChecked());
  // The user name is kept untrimmed, unlike place and country.
  p.benutzer_name = to_std_string(name_->text());
  // Both paths go through the same pfad_uebernehmen conversion that the browse buttons use.
  p.ephem_pfad = storage::pfad_uebernehmen(to_std_string(ephem_->text()));
  p.atlas_pfad = storage::pfad_uebernehmen(to_std_string(tr_->text()));
  p.hier_und_jetzt = an(hier_jetzt_);
  p.auto_speichern = an(auto_speichern_);
  // Redisplaying refreshes the fields from para_, so they show the stored formatting, for example
  // coordinates typed as plain numbers come back in the input-sheet form.
  zeigen();
  return true;
}

void allgemeine_einstellungen::accept() {
  if (!uebernehmen()) return;
  // A file that cannot be created leaves the old one; the values hold for this run.
  storage::einstellungen_schreiben(umfeld_.pparam_datei, para_);
  QDialog::accept();
}

std::optional<QString> allgemeine_einstellungen::waehlen(const QString& titel,
                                                         const QString& start) {
  // An injected chooser replaces the native dialog; from the native dialog an empty string means
  // cancel.
  if (umfeld_.verzeichnis_waehlen) return umfeld_.verzeichnis_waehlen(titel, start);
  const QString d = QFileDialog::getExistingDirectory(this, titel, start);
  if (d.isEmpty()) return std::nullopt;
  return d;
}

void allgemeine_einstellungen::ephemeriden_durchsuchen() {
  // The browse dialog starts at the stored path converted back to a real path.
  QString start = to_qstring(base::path_from_stored(to_std_string(ephem_->text())).string());
  // The user is asked again until a directory with ephemeris files is chosen or the chooser is
  // cancelled; each retry starts at the rejected directory.
  while (const std::optional<QString> d =
             waehlen(QString::fromUtf8("Wählen Sie das EPHE Verzeichnis"), start)) {
    if (astro::EphemerisFiles::is_ephemeris_directory(to_std_string(*d))) {
      ephem_->setText(to_qstring(storage::pfad_uebernehmen(to_std_string(*d))));
      return;
    }
    melden(umfeld_.meldung, this, "Das gewählte Verzeichnis enthält keine Ephemeriden-Dateien.");
    start = *d;
  }
}

void allgemeine_einstellungen::tr_durchsuchen() {
  QString start = to_qstring(base::path_from_stored(to_std_string(tr_->text())).string());
  while (const std::optional<QString> d =
             waehlen(QString::fromUtf8("Wählen Sie das TR Verzeichnis"), start)) {
    // The check is made on atlas_wurzel of the choice, but the field receives the chosen directory
    // itself.
    if (places::ist_terrava_verzeichnis(places::atlas_wurzel(to_std_string(*d)))) {
      tr_->setText(to_qstring(storage::pfad_uebernehmen(to_std_string(*d))));
      return;
    }
    melden(umfeld_.meldung, this, "Das gewählte Verzeichnis enthält keine Terrava-Dateien.");
    start = *d;
  }
}

void allgemeine_einstellungen::orts_koordinaten() {
  // Without a place-lookup callback the button does nothing.
  if (!umfeld_.orts_koordinaten) return;
  std::string ort = to_std_string(ort_->text().trimmed());
  std::string land = to_std_string(land_->text().trimmed());
  double laenge = 0, breite = 0;
  // The current zone is passed as starting value; text that does not parse counts as 0.
  double zeit_diff =
      storage::zone_uebernehmen(zahl(zone_->text()).value_or(0.0), west_->isChecked());
  // The callback edits place, country, coordinates and zone in place; when it returns false the
  // fields are left as they were.
  if (!umfeld_.orts_koordinaten(ort, land, laenge, breite, zeit_diff)) return;
  ort_->setText(to_qstring(ort));
  land_->setText(to_qstring(land));
  laenge_->setText(koordinate_text(laenge, astro::kLongitudeLimit));
  breite_->setText(koordinate_text(breite, astro::kLatitudeLimit));
  // The returned time difference is shown the same way zeigen shows the stored one.
  const storage::zone_anzeige z = storage::zone_zeigen(zeit_diff);
  zone_->setText(gepackt_text(z.betrag));
  (z.west ? west_ : ost_)->setChecked(true);
}

void allgemeine_einstellungen::land_liste() {
  if (!umfeld_.land_liste) return;
  // No chosen country leaves the field unchanged.
  if (const std::optional<std::string> code = umfeld_.land_liste())
    land_->setText(to_qstring(*code));
}

bool einstellungen_bearbeiten(QWidget* parent, storage::programm_para& para, int seite,
                              EinstellungenUmfeld umfeld) {
  allgemeine_einstellungen dlg(para, seite, std::move(umfeld), parent);
  // True only for OK; values applied earlier with "Übernehmen" stay in para even if the dialog is
  // then cancelled.
  return dlg.exec() == QDialog::Accepted;
}

}  // namespace dialoge
