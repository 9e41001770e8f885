// The input sheet's calendar and zone hints: which calendar the date is read in (with a warning
// before the country's calendar reform), how the zone difference follows from the atlas zone
// table, and the question for a clock time skipped or repeated at a change of the zone.
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "astro/calendar.h"
#include "astro/typed_input.h"
#include "document/calendar_reform.h"
#include "settings/programm_para.h"
#include "shell/eingabe_daten.h"
#include "views/qt_text.h"

namespace shell {

using views::to_qstring;
using views::to_std_string;

namespace {

// The date field of the sheet also accepts 'j', the marker of a Julian date.
bool datum_mit_marke(char c) {
  return astro::date_field_accepts(c) || c == 'j';
}

// Incomplete dates are completed against today's date.
std::optional<astro::DateField> datum_lesen(const QString& text) {
  const QDate d = QDate::currentDate();
  return astro::read_date_field(to_std_string(text), {d.day(), d.month(), d.year()});
}

// The typed local clock time in seconds, or nothing while the date does not read.
std::optional<std::int64_t> ortszeit_sekunden(const std::optional<astro::DateField>& datum,
                                              double zeit_packed) {
  if (!datum) return std::nullopt;
  // decimal_from_packed gives decimal hours, which are rounded to seconds: 14.5 hours become
  // 52200.
  const auto sekunden = std::llround(astro::decimal_from_packed(zeit_packed) * 3600.0);
  return document::seconds_of(datum->day, datum->month, datum->year, sekunden, datum->gregorian);
}

// The text is HTML-escaped before being set in bold dark red.
QString warnung_html(const std::string& text) {
  return QStringLiteral("<span style=\"color:#a00000\"><b>%1</b></span>")
      .arg(to_qstring(text).toHtmlEscaped());
}

}  // namespace

// Needs the sheet's fields to exist already. It replaces the date field's filter so the Julian
// marker can be typed.
void EingabeDaten::zeit_hinweise_aufbauen(QVBoxLayout* haupt) {
  filter_setzen(datum_, datum_mit_marke);
  kalender_hinweis_ = new QLabel;
  kalender_hinweis_->setObjectName(QStringLiteral("kalender_hinweis"));
  kalender_hinweis_->setWordWrap(true);
  kalender_hinweis_->setTextFormat(Qt::RichText);
  herleitung_ = new QLabel;
  herleitung_->setObjectName(QStringLiteral("zonen_herleitung"));
  herleitung_->setWordWrap(true);
  herleitung_->setTextFormat(Qt::RichText);
  herleitung_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  herleitung_->setFrameShape(QFrame::StyledPanel);
  herleitung_->setMinimumHeight(fontMetrics().lineSpacing() * 4 + 8);
  haupt->addWidget(kalender_hinweis_);
  haupt->addWidget(new QLabel(QStringLiteral("Herleitung der Zone:")));
  haupt->addWidget(herleitung_);

  // clicked, unlike toggled, is not emitted by setChecked, so kalender_zeigen() can sync the box
  // without re-entering this handler.
  connect(gregorianisch_, &QCheckBox::clicked, this,
          [this](bool an) { gregorianisch_umschalten(an); });
  connect(datum_, &QLineEdit::textChanged, this, [this] { kalender_zeigen(); });
  connect(land_, &QLineEdit::textChanged, this, [this] { kalender_zeigen(); });
  // The derivation looks the place up in the atlas: once typing has paused.
  auto* warten = new QTimer(this);
  // Every change restarts the single-shot timer, so a burst of keystrokes triggers one atlas
  // look-up, 300 ms after the last one.
  warten->setSingleShot(true);
  warten->setInterval(300);
  connect(warten, &QTimer::timeout, this, [this] { herleitung_zeigen(); });
  const auto spaeter = [warten] { warten->start(); };
  for (QLineEdit* e : {datum_, zeit_, zone_, land_, laenge_, breite_})
    connect(e, &QLineEdit::textChanged, this, spaeter);
  connect(ort_, &QComboBox::editTextChanged, this, spaeter);
  connect(ost_, &QRadioButton::toggled, this, spaeter);
  kalender_zeigen();
  herleitung_zeigen();
}

QString datum_mit_kalender(const chart::grund_daten& d) {
  // A Julian record whose date text lost its marker stays Julian.
  const QString datum = views::to_qstring(d.Datum).trimmed();
  // A record with Gregorianisch 0 and date text "1.3.1600" yields "1.3.1600j". Otherwise the
  // stored text is returned untrimmed; an empty date gets no marker.
  if (d.Gregorianisch == 0 && !datum.isEmpty() && !datum.endsWith(QLatin1Char('j')))
    return datum + QLatin1Char('j');
  return views::to_qstring(d.Datum);
}

// Removes any trailing marker and appends it again only when unchecked. A non-empty date is then
// checked, so the field shows the reader's form.
void EingabeDaten::gregorianisch_umschalten(bool an) {
  QString text = datum_->text().trimmed();
  if (text.endsWith(QLatin1Char('j'))) text.chop(1);
  text = text.trimmed();
  if (!an) text += QLatin1Char('j');
  datum_->setText(text);
  if (!text.isEmpty()) datum_pruefen();
  kalender_zeigen();
}

void EingabeDaten::kalender_zeigen() {
  const auto f = datum_lesen(datum_->text());
  // An unreadable date clears and hides both hints.
  if (!f) {
    kalender_->clear();
    kalender_hinweis_->clear();
    kalender_hinweis_->hide();
    return;
  }
  kalender_->setText(f->gregorian ? QStringLiteral("Kalender: gregorianisch")
                                  : QStringLiteral("Kalender: julianisch"));
  // The check box follows the calendar the text reads in; an empty warning means nothing is shown.
  gregorianisch_->setChecked(f->gregorian);
  const std::string warnung = document::calendar_warning(to_std_string(land_->text().trimmed()),
                                                         f->day, f->month, f->year, f->gregorian);
  kalender_hinweis_->setText(warnung.empty() ? QString() : warnung_html(warnung));
  kalender_hinweis_->setVisible(!warnung.empty());
}

const document::ZoneHistory* EingabeDaten::zonen_verlauf() {
  // The cache key is Ort|Land|Länge|Breite with two decimals, so coordinates that round to the
  // same hundredths share one look-up.
  const chart::grund_daten d = daten();
  char koordinaten[64];
  std::snprintf(koordinaten, sizeof koordinaten, "|%.2f|%.2f", d.geo.Laenge, d.geo.Breite);
  const std::string schluessel = d.geo.Ort + "|" + d.geo.Land + koordinaten;
  if (schluessel != verlauf_schluessel_) {
    verlauf_schluessel_ = schluessel;
    verlauf_.reset();
    // The atlas is asked only with a root, a place name and a country. A failed look-up stays
    // cached as empty until the key changes.
    if (!umfeld_.atlas.wurzel.empty() && !d.geo.Ort.empty() && !d.geo.Land.empty())
      if (const auto v = places::zonen_verlauf_suchen(umfeld_.atlas, d.geo.Ort, d.geo.Land,
                                                      d.geo.Laenge, d.geo.Breite))
        verlauf_ = document::zone_history(*v);
  }
  return verlauf_ ? &*verlauf_ : nullptr;
}

// Without a zone history or a readable date the text says the zone was typed by hand.
void EingabeDaten::herleitung_zeigen() {
  const chart::grund_daten d = daten();
  const QString feld = to_qstring(document::signed_hours_text(d.Zeit_Diff));
  const document::ZoneHistory* h = zonen_verlauf();
  const auto datum = datum_lesen(datum_->text());
  const auto ortszeit = ortszeit_sekunden(datum, d.Zeit);
  if (h == nullptr || !ortszeit) {
    herleitung_->setText(
        QStringLiteral("Zonendifferenz %1, von Hand eingegeben (kein Zonenverlauf im Atlas "
                       "für diesen Ort)")
            .arg(feld)
            .toHtmlEscaped());
    return;
  }
  const document::LocalReading r = document::read_local(*h, *ortszeit);
  const document::ZoneStep* schritt = r.unique;
  // For a skipped or repeated time, the step whose zone matches the Zone field is used, otherwise
  // the later one.
  if (schritt == nullptr)
    schritt = document::same_zone(r.later->zeit_diff, d.Zeit_Diff) ? r.later : r.earlier;
  QStringList zeilen;
  for (const std::string& z : document::derivation_lines(*h, *schritt))
    zeilen << to_qstring(z).toHtmlEscaped();
  // A note is added when the Zone field disagrees with the step the atlas gives.
  if (!document::same_zone(schritt->zeit_diff, d.Zeit_Diff))
    zeilen << warnung_html("Im Feld \xE2\x80\x9EZone\xE2\x80\x9C steht " + to_std_string(feld) +
                           ": abweichend vom Atlas.");
  const std::string warnung = document::local_reading_warning(
      r, datum->text.substr(0, 10), to_std_string(zeit_->text()).substr(0, 5));
  if (!warnung.empty()) zeilen << warnung_html(warnung);
  herleitung_->setText(zeilen.join(QStringLiteral("<br>")));
}

// Returns true without asking when there is no history, the date does not read, or the time reads
// uniquely.
bool EingabeDaten::zeit_eindeutig_machen() {
  const chart::grund_daten d = daten();
  const document::ZoneHistory* h = zonen_verlauf();
  const auto datum = datum_lesen(datum_->text());
  const auto ortszeit = ortszeit_sekunden(datum, d.Zeit);
  if (h == nullptr || !ortszeit) return true;
  const document::LocalReading r = document::read_local(*h, *ortszeit);
  if (r.kind == document::LocalReading::Kind::Unique) return true;
  // zonen_verlauf() has just updated verlauf_schluessel_, so the key covers date, time and place.
  // Changing any of them asks again; the same combination is asked only once.
  const std::string schluessel = d.Datum + "|" + std::to_string(d.Zeit) + "|" + verlauf_schluessel_;
  if (schluessel == zeit_geklaert_) return true;
  const bool sprung = r.kind == document::LocalReading::Kind::Skipped;
  const std::string warnung = document::local_reading_warning(
      r, d.Datum.substr(0, 10), to_std_string(zeit_->text()).substr(0, 5));
  QMessageBox frage(QMessageBox::Question, QStringLiteral("Tarvic"),
                    to_qstring(warnung) + QStringLiteral("\n\nWelche Zone gilt?"),
                    QMessageBox::NoButton, this);
  frage.setObjectName(QStringLiteral("zeit_wahl"));
  const auto knopf = [&](const document::ZoneStep& s, const char* wann, const char* name) {
    auto* b =
        frage.addButton(to_qstring(document::signed_hours_text(s.zeit_diff) + " (" + wann + ")"),
                        QMessageBox::AcceptRole);
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };
  QPushButton* frueher =
      knopf(*r.earlier, sprung ? "vor der Umstellung" : "beim ersten Mal", "zone_frueher");
  QPushButton* spaeter =
      knopf(*r.later, sprung ? "nach der Umstellung" : "beim zweiten Mal", "zone_spaeter");
  frage.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
  // The default button is the earlier zone when it matches the Zone field, else the later one.
  frage.setDefaultButton(document::same_zone(r.earlier->zeit_diff, d.Zeit_Diff) ? frueher
                                                                                : spaeter);
  frage.exec();
  // Abbrechen or closing the box matches neither button and returns false, which keeps OK from
  // closing the sheet.
  const document::ZoneStep* gewaehlt = frage.clickedButton() == frueher   ? r.earlier
                                       : frage.clickedButton() == spaeter ? r.later
                                                                          : nullptr;
  if (gewaehlt == nullptr) return false;
  // The chosen zone sets the stored value, the Zone text and the east/west button together.
  const storage::zone_anzeige z = storage::zone_zeigen(gewaehlt->zeit_diff);
  zone_wert_ = z.betrag;
  zone_->setText(to_qstring(astro::time_field_text(z.betrag)));
  (z.west ? west_ : ost_)->setChecked(true);
  zeit_geklaert_ = schluessel;
  herleitung_zeigen();
  return true;
}

}  // namespace shell
