/*
 * Edits the display parameters on four pages against a working copy (arbeit_), with a preview
 * wheel of an example chart drawn from that copy on every change. "Übernehmen" copies the working
 * copy into the caller's object; OK copies it and writes the settings file; any other close
 * restores the state the sheet found (vorher_) if it was changed. Each colour group ties its item
 * buttons to colour fields and glyph icons through lambdas, so the group buttons, the selection
 * and farbe_waehlen work the same for signs, planets and aspects. The colour, font and message
 * dialogs come from replaceable services, with Qt dialogs by default. The symbol combos draw
 * glyphs instead of text.
 */
#include "shell/dialoge/darstellung.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "astro/angles.h"
#include "astro/bodies.h"
#include "chart/example_chart.h"
#include "settings/settings_file.h"
#include "settings/shipped_settings.h"
#include "views/geometry/symbols.h"
#include "views/qt_text.h"
#include "views/wheel_painter.h"

namespace dialoge {

using namespace views;

namespace {

// The colour is packed red in the low byte, then green, then blue: 0x0000FF is pure red.
QColor farbe_von(std::uint32_t c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// The reverse of farbe_von; alpha is dropped.
std::uint32_t rgb_von(const QColor& c) {
  return storage::rgb(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                      static_cast<std::uint8_t>(c.blue()));
}

// A size the pages accept: 70..130 %, else 100.
std::int16_t seitengroesse(std::int16_t v) {
  // 65 becomes 100, while 70 and 130 are kept.
  return v < 70 || v > 130 ? std::int16_t{100} : v;
}

// Draws a row of glyphs centred in r (one unit in from each side).
void glyphen_zeichnen(QPainter& p, SymbolBook& book, const QRectF& r,
                      const std::vector<std::uint8_t>& codes, int set, const QColor& col) {
  // An empty list draws nothing, which also avoids dividing by zero below.
  if (codes.empty()) return;
  const QRectF in = r.adjusted(1, 1, -1, -1);
  // The glyph size is limited by 80 % of the height and by an even share of the width: a 100x30
  // rect with four codes has a 98x28 inside, so size = min(22.4, 24.5) = 22.4.
  const double size = std::min(in.height() * 0.8, in.width() / static_cast<double>(codes.size()));
  // Each glyph takes a slot of 1.15 x size: four slots of 25.76 make 103.04.
  const double total = size * 1.15 * static_cast<double>(codes.size());
  // Starting half a slot (0.575 x size) right of the row's left edge centres the row: with the
  // centre at 50 the first glyph sits at 50 - 51.52 + 12.88 = 11.36.
  double x = in.center().x() - total / 2.0 + size * 0.575;
  for (std::uint8_t c : codes) {
    book.draw(p, c, set, QPointF(x, in.center().y()), size, col);
    x += size * 1.15;
  }
}

// Paints the popup items of a CSymbComboBox as glyphs from the combo's own item data instead of
// text.
class SymbolDelegate : public QStyledItemDelegate {
 public:
  SymbolDelegate(CSymbComboBox* combo, SymbolBook& book)
      : QStyledItemDelegate(combo), combo_(combo), book_(book) {}
  QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    QSize s = QStyledItemDelegate::sizeHint(o, i);
    // Every item has the combo's fixed item height, whatever the text size would give.
    s.setHeight(CSymbComboBox::kItemHeight);
    return s;
  }
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // The base colour covers the default item background; glyphs are drawn in black whether or not
    // the item is selected.
    p->fillRect(o.rect, o.palette.base());
    glyphen_zeichnen(*p, book_, o.rect, combo_->codes(i.row()), combo_->symbol_set(i.row()),
                     Qt::black);
    // The selected item gets a black frame.
    if (o.state & QStyle::State_Selected) {
      p->setPen(QPen(Qt::black, 1));
      p->drawRect(QRectF(o.rect).adjusted(0.5, 0.5, -1.5, -1.5));
    }
    p->restore();
  }

 private:
  CSymbComboBox* combo_;
  SymbolBook& book_;
};

// Item data roles: the list of glyph codes and the symbol set. add_symbols writes them, and
// seite_planeten rewrites the set role directly.
constexpr int kCodesRole = Qt::UserRole + 1;
constexpr int kSetRole = Qt::UserRole + 2;

// The preview: a wheel of the example chart with the working copy's settings.
class Vorschau : public QWidget {
 public:
  // Holds references to the sheet's working copy, example chart, selection and orb tables, so each
  // repaint shows the latest state; the sheet, which owns all four, must outlive it.
  Vorschau(const storage::bildschirm_para& bp, const chart::horoskop& h,
           const std::vector<int>& selected, const analysis::orb_tables_t& orbs, QWidget* parent)
      : QWidget(parent), bp_(bp), h_(h), selected_(selected), orbs_(orbs) {
    setObjectName(QStringLiteral("vorschau"));
    setMinimumSize(340, 340);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

 protected:
  // Each paint builds a fresh scene from the example chart, used as both charts of the wheel,
  // without titles.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    WheelScene scene;
    scene.A = &h_;
    scene.B = &h_;
    scene.selected = selected_;
    scene.bp = &bp_;
    scene.orbs = &orbs_;
    scene.book = &book_;
    scene.titles = false;
    // Aspects are searched on the finished scene; the local result must stay alive until wp.paint
    // has run.
    const SceneAspects aspects = find_aspects(scene);
    scene.aspects = &aspects;
    WheelPainter wp(scene, scratch_);
    // Only the wheel: the square of the shorter side, centred.
    const double s = std::min(width(), height());
    // On a 400x340 widget s = 340, and the wheel starts 30 pixels in from the left.
    wp.paint(p, QRectF((width() - s) / 2.0, (height() - s) / 2.0, s, s), logicalDpiX(),
             logicalDpiY());
    p.setPen(QColor(160, 160, 160));
    // Half-pixel offsets keep the one-pixel grey frame inside the widget.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }

 private:
  const storage::bildschirm_para& bp_;
  const chart::horoskop& h_;
  const std::vector<int>& selected_;
  const analysis::orb_tables_t& orbs_;
  analysis::Scratch scratch_;
  SymbolBook book_;
};

// A stored value outside the range shows as the nearest limit; some pages write that clamped value
// back into the working copy.
QSpinBox* spin(QWidget* parent, const char* name, int lo, int hi, int value) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QLatin1String(name));
  s->setRange(lo, hi);
  s->setValue(std::clamp(value, lo, hi));
  return s;
}

// The field holds 0 or 1, and any nonzero stored value shows as checked; it is captured by
// reference, so it must outlive the box, as the members of arbeit_ do.
QCheckBox* schalter(QWidget* parent, const char* name, const char* label, std::uint32_t& feld,
                    const std::function<void()>& geaendert) {
  auto* c = new QCheckBox(QString::fromUtf8(label), parent);
  c->setObjectName(QLatin1String(name));
  c->setChecked(feld != 0);
  // `parent` is the connection's context, so the connection ends with the page.
  QObject::connect(c, &QCheckBox::toggled, parent, [&feld, geaendert](bool on) {
    feld = on ? 1u : 0u;
    geaendert();
  });
  return c;
}

QPushButton* knopf(QWidget* parent, const char* name, const QString& label) {
  auto* b = new QPushButton(label, parent);
  b->setObjectName(QLatin1String(name));
  // Without auto-default, a focused button does not take the Enter key from the default OK button.
  b->setAutoDefault(false);
  return b;
}

QSlider* regler(QWidget* parent, const char* name, int lo, int hi, int value) {
  auto* s = new QSlider(Qt::Horizontal, parent);
  s->setObjectName(QLatin1String(name));
  s->setRange(lo, hi);
  s->setValue(std::clamp(value, lo, hi));
  s->setTickPosition(QSlider::TicksBelow);
  // Ticks and page steps every 10 %, such as 70, 80 and so on up to 130.
  s->setTickInterval(10);
  s->setPageStep(10);
  return s;
}

// A slider with its value in percent beside it.
QWidget* regler_zeile(QWidget* parent, QSlider* s) {
  auto* w = new QWidget(parent);
  auto* l = new QHBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  // The label follows every value change, including dragging.
  auto* wert = new QLabel(QStringLiteral("%1 %").arg(s->value()), w);
  // Wide enough for "130 %", so the slider does not shift as the number changes.
  wert->setMinimumWidth(QFontMetrics(wert->font()).horizontalAdvance(QStringLiteral("130 %")) + 4);
  wert->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QObject::connect(s, &QSlider::valueChanged, wert,
                   [wert](int v) { wert->setText(QStringLiteral("%1 %").arg(v)); });
  l->addWidget(s, 1);
  l->addWidget(wert);
  return w;
}

}  // namespace

// ----- symbol combo

CSymbComboBox::CSymbComboBox(QWidget* parent) : QComboBox(parent) {
  // The delegate and paintEvent draw with the same SymbolBook.
  setItemDelegate(new SymbolDelegate(this, book_));
  setMinimumHeight(kItemHeight);
  setMinimumWidth(110);
}

// The item text stays empty and the row index is its user data; codes and set go into the two
// roles, and a tooltip only when one is given.
void CSymbComboBox::add_symbols(const std::vector<std::uint8_t>& codes, int set,
                                const QString& tip) {
  QVariantList l;
  for (std::uint8_t c : codes) l << QVariant(static_cast<int>(c));
  const int row = count();
  addItem(QString(), row);
  setItemData(row, l, kCodesRole);
  setItemData(row, set, kSetRole);
  if (!tip.isEmpty()) setItemData(row, tip, Qt::ToolTipRole);
}

// A missing item gives an empty list, which glyphen_zeichnen draws as nothing.
std::vector<std::uint8_t> CSymbComboBox::codes(int index) const {
  std::vector<std::uint8_t> out;
  for (const QVariant& v : itemData(index, kCodesRole).toList())
    out.push_back(static_cast<std::uint8_t>(v.toInt()));
  return out;
}

// A missing item reads as set 0.
int CSymbComboBox::symbol_set(int index) const {
  return itemData(index, kSetRole).toInt();
}

// Draws the combo frame with its text and icon removed, then the current item's glyphs in the edit
// field area.
void CSymbComboBox::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionComboBox o;
  initStyleOption(&o);
  o.currentText.clear();
  o.currentIcon = QIcon();
  p.drawComplexControl(QStyle::CC_ComboBox, o);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, this);
  p.setRenderHint(QPainter::Antialiasing);
  if (currentIndex() >= 0) {
    // Glyphs take the palette's text colour, or its disabled text colour when the combo is
    // disabled.
    const QColor col = isEnabled() ? palette().color(QPalette::Text)
                                   : palette().color(QPalette::Disabled, QPalette::Text);
    glyphen_zeichnen(p, book_, field, codes(currentIndex()), symbol_set(currentIndex()), col);
  }
}

// ----- services

DisplaySheetServices DisplaySheetServices::standard() {
  DisplaySheetServices d;
  d.colour = [](QWidget* parent, const QColor& start,
                std::array<std::uint32_t, 16>& eigene) -> std::optional<QColor> {
    // The sixteen custom colours are loaded from `eigene` before the dialog and read back after
    // it, also when cancelled, so changes to them are kept in the working copy.
    for (int k = 0; k < 16; ++k)
      QColorDialog::setCustomColor(k, farbe_von(eigene[static_cast<std::size_t>(k)]));
    const QColor c = QColorDialog::getColor(start, parent, QStringLiteral("Farbe"));
    for (int k = 0; k < 16; ++k)
      eigene[static_cast<std::size_t>(k)] = rgb_von(QColorDialog::customColor(k));
    // An invalid colour means the dialog was cancelled.
    if (!c.isValid()) return std::nullopt;
    return c;
  };
  // Only the family name is returned; size and style from the font dialog are dropped.
  d.font = [](QWidget* parent, const QString& face) -> std::optional<QString> {
    bool ok = false;
    const QFont f =
        QFontDialog::getFont(&ok, QFont(face), parent, QStringLiteral("Font für Häuserziffern"));
    if (!ok) return std::nullopt;
    return f.family();
  };
  d.message = [](QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QStringLiteral("Tarvic"), text);
  };
  return d;
}

// ----- the sheet

const char* const Ini_Darst_Bild_Sheet::kWriteError =
    "Die Datei \"bild_par.ini\" kann nicht geschrieben werden.\n\nDie Einstellungen gelten nur "
    "bis zum Programmende.";

// vorher_ and arbeit_ both start as copies of the caller's object; bild_ refers to the object
// itself and changes only in apply and done.
Ini_Darst_Bild_Sheet::Ini_Darst_Bild_Sheet(storage::bildschirm_para& bild,
                                           DisplaySheetContext umfeld, QWidget* parent)
    : QDialog(parent),
      bild_(bild),
      vorher_(bild),
      arbeit_(bild),
      umfeld_(std::move(umfeld)),
      orbs_(umfeld_.orbs ? *umfeld_.orbs : storage::shipped_orb_tables()) {
  setObjectName(QStringLiteral("Ini_Darst_Bild_Sheet"));
  setWindowTitle(QStringLiteral("Darstellung und Farben"));
  // Values outside the slider ranges are reset to 100 here, so the sliders and the working copy
  // start out equal: a stored width of 40 becomes 100.
  arbeit_.tkz_groesse = seitengroesse(arbeit_.tkz_groesse);
  arbeit_.planeten_groesse = seitengroesse(arbeit_.planeten_groesse);
  if (arbeit_.tkz_breite < 50 || arbeit_.tkz_breite > 150) arbeit_.tkz_breite = 100;
  // A given example chart is used only once it has been computed; otherwise the built-in example
  // chart is used.
  if (umfeld_.example && umfeld_.example->calc_done) {
    beispiel_ = *umfeld_.example;
  } else {
    beispiel_ = chart::example_chart();
  }
  // With no selection, the preview uses bodies 0..15 plus 23 and 24.
  if (umfeld_.selected.empty()) {
    for (int b = 0; b < 16; ++b) umfeld_.selected.push_back(b);
    umfeld_.selected.push_back(23);
    umfeld_.selected.push_back(24);
  }
  // The pages are built before the preview exists, and geaendert only updates the preview once it
  // is set.
  seiten_ = new QTabWidget(this);
  seiten_->setObjectName(QStringLiteral("seiten"));
  seiten_->addTab(seite_tierkreis(), QStringLiteral("Tierkreis-Darstellung"));
  seiten_->addTab(seite_planeten(), QStringLiteral("Planeten-Darstellung"));
  seiten_->addTab(seite_haeuser(), QStringLiteral("Häuser-Darstellung"));
  seiten_->addTab(seite_aspekte(), QStringLiteral("Aspekt-Darstellung"));
  // The preview refers to members of this sheet, so it sees every change made to arbeit_.
  vorschau_ = new Vorschau(arbeit_, beispiel_, umfeld_.selected, orbs_, this);

  auto* knoepfe = new QDialogButtonBox(this);
  auto* ok = knoepfe->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("ok"));
  // Enter presses OK, since the other buttons of the sheet are not auto-default.
  ok->setDefault(true);
  auto* ab = knoepfe->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
  ab->setObjectName(QStringLiteral("abbrechen"));
  auto* ue = knoepfe->addButton(QStringLiteral("Übernehmen"), QDialogButtonBox::ApplyRole);
  ue->setObjectName(QStringLiteral("uebernehmen"));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(ab, &QPushButton::clicked, this, &QDialog::reject);
  // Übernehmen applies without closing the sheet.
  connect(ue, &QPushButton::clicked, this, [this] { apply(); });

  auto* oben = new QHBoxLayout;
  // The pages keep their natural width; the preview takes the spare width.
  oben->addWidget(seiten_, 0);
  auto* rechts = new QVBoxLayout;
  auto* titel = new QLabel(QStringLiteral("Vorschau"), this);
  QFont tf = titel->font();
  tf.setBold(true);
  titel->setFont(tf);
  rechts->addWidget(titel);
  rechts->addWidget(vorschau_, 1);
  oben->addLayout(rechts, 1);
  auto* l = new QVBoxLayout(this);
  l->addLayout(oben, 1);
  l->addWidget(knoepfe);
  resize(1060, 600);
}

// Every edit ends here, and update only schedules a repaint of the preview.
void Ini_Darst_Bild_Sheet::geaendert() {
  if (vorschau_) vorschau_->update();
}

QIcon Ini_Darst_Bild_Sheet::glyph_icon(std::uint8_t code, int set, std::uint32_t c) {
  // The pixmap is made at the screen's pixel ratio (at least 1) so the 20x20 icon stays sharp; the
  // glyph is drawn centred at size 18.
  const double dpr = std::max(1.0, devicePixelRatioF());
  QPixmap pm(QSize(20, 20) * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  book_.draw(p, code, set, QPointF(10, 10), 18, farbe_von(c));
  return QIcon(pm);
}

QIcon Ini_Darst_Bild_Sheet::linien_icon(int stil) {
  const double dpr = std::max(1.0, devicePixelRatioF());
  QPixmap pm(QSize(60, 14) * dpr);
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  static constexpr Qt::PenStyle stile[5] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                            Qt::DashDotLine, Qt::DashDotDotLine};
  // Out-of-range styles are clamped to the five styles, in the order of the combo's names: 7 draws
  // as dash-dot-dot.
  p.setPen(QPen(Qt::black, 1, stile[std::clamp(stil, 0, 4)]));
  p.drawLine(QPointF(2, 7.5), QPointF(58, 7.5));
  return QIcon(pm);
}

void Ini_Darst_Bild_Sheet::symbole_auffrischen(Farbgruppe& g) {
  // Icons are rebuilt through g.symbol, which reads the current colours and sets, so this must
  // follow every colour, set or variant change.
  for (std::size_t k = 0; k < g.knoepfe.size(); ++k) g.knoepfe[k]->setIcon(g.symbol(k));
}

// Replaces the selection: all buttons are cleared, then the listed ones checked; an empty list
// just clears. Indices must lie within the group.
void Ini_Darst_Bild_Sheet::gruppe_waehlen(Farbgruppe& g, std::initializer_list<std::size_t> items) {
  for (QPushButton* b : g.knoepfe) b->setChecked(false);
  for (std::size_t k : items) g.knoepfe[k]->setChecked(true);
}

// The colour dialog starts from the first checked item's colour; with nothing checked, the group's
// own message appears instead.
void Ini_Darst_Bild_Sheet::farbe_waehlen(Farbgruppe& g) {
  std::optional<std::size_t> erstes;
  for (std::size_t k = 0; k < g.knoepfe.size(); ++k) {
    if (g.knoepfe[k]->isChecked()) {
      erstes = k;
      break;
    }
  }
  if (!erstes) {
    umfeld_.services.message(this, QString::fromUtf8(g.fehlt));
    return;
  }
  const auto c = umfeld_.services.colour(this, farbe_von(g.farbe(*erstes)), arbeit_.eigene_farben);
  // Cancelling leaves all colours unchanged.
  if (!c) return;
  // One pick colours every checked item: after "Feuer", items 0, 4 and 8 all take the new colour.
  for (std::size_t k = 0; k < g.knoepfe.size(); ++k)
    if (g.knoepfe[k]->isChecked()) g.farbe(k) = rgb_von(*c);
  symbole_auffrischen(g);
  geaendert();
}

// True only when a colour was chosen, so the caller can redraw its swatch.
bool Ini_Darst_Bild_Sheet::einzelfarbe(std::uint32_t& ziel) {
  const auto c = umfeld_.services.colour(this, farbe_von(ziel), arbeit_.eigene_farben);
  if (!c) return false;
  ziel = rgb_von(*c);
  geaendert();
  return true;
}

namespace {

// Item buttons in a grid plus the group and colour buttons below.
QGroupBox* farbkasten(QWidget* parent, const QString& titel, const std::vector<QPushButton*>& items,
                      int spalten, const std::vector<QPushButton*>& gruppen, QPushButton* loeschen,
                      QPushButton* waehlen) {
  auto* box = new QGroupBox(titel, parent);
  auto* g = new QGridLayout(box);
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(4);
  for (std::size_t k = 0; k < items.size(); ++k)
    g->addWidget(items[k], static_cast<int>(k) / spalten, static_cast<int>(k) % spalten);
  // Row count rounded up: 12 items in 4 columns fill rows 0..2, so the separator goes into row 3.
  int row = (static_cast<int>(items.size()) + spalten - 1) / spalten;
  auto* linie = new QFrame(box);
  linie->setFrameShape(QFrame::HLine);
  linie->setFrameShadow(QFrame::Sunken);
  g->addWidget(linie, row++, 0, 1, spalten);
  for (std::size_t k = 0; k < gruppen.size(); ++k)
    g->addWidget(gruppen[k], row + static_cast<int>(k) / spalten, static_cast<int>(k) % spalten);
  // The group buttons also take a rounded-up number of rows; clear and choose share the last row,
  // at the two ends.
  row += (static_cast<int>(gruppen.size()) + spalten - 1) / spalten;
  auto* unten = new QHBoxLayout;
  unten->addWidget(loeschen);
  unten->addStretch(1);
  unten->addWidget(waehlen);
  g->addLayout(unten, row, 0, 1, spalten);
  return box;
}

QPushButton* item_knopf(QWidget* parent, const QString& name, const QString& label) {
  auto* b = new QPushButton(label, parent);
  b->setObjectName(name);
  b->setCheckable(true);
  b->setAutoDefault(false);
  b->setIconSize(QSize(18, 18));
  // Checked buttons are tinted, which shows the selection that farbe_waehlen acts on.
  b->setStyleSheet(QStringLiteral(
      "QPushButton { text-align: left; padding: 3px 6px; } "
      "QPushButton:checked { background-color: #cfe0f6; border: 1px solid #4a78b5; }"));
  return b;
}

}  // namespace

QWidget* Ini_Darst_Bild_Sheet::seite_tierkreis() {
  auto* w = new QWidget;
  w->setObjectName(QStringLiteral("Ini_Darst_Tierkreis"));
  auto* form = new QGridLayout;
  auto* groesse = regler(w, "tkz_groesse", 70, 130, arbeit_.tkz_groesse);
  auto* breite = regler(w, "tkz_breite", 50, 150, arbeit_.tkz_breite);
  // The sliders write straight into the working copy and redraw the preview.
  connect(groesse, &QSlider::valueChanged, this, [this](int v) {
    arbeit_.tkz_groesse = static_cast<std::int16_t>(v);
    geaendert();
  });
  connect(breite, &QSlider::valueChanged, this, [this](int v) {
    arbeit_.tkz_breite = static_cast<std::int16_t>(v);
    geaendert();
  });
  auto* satz = new CSymbComboBox(w);
  satz->setObjectName(QStringLiteral("tkz_satz"));
  // Two entries with the same four sign glyphs in symbol sets 0 and 1, so an entry's index is its
  // set number.
  for (int s = 0; s < 2; ++s)
    satz->add_symbols({sign_code(0), sign_code(1), sign_code(2), sign_code(3)}, s,
                      QStringLiteral("Terrava %1b").arg(s + 1));
  satz->setCurrentIndex(std::clamp<int>(arbeit_.tkz_satz, 0, 1));
  // The sign icons are drawn in the chosen set, so they are rebuilt as well.
  connect(satz, &QComboBox::currentIndexChanged, this, [this](int i) {
    // -1 (no current item) is stored as set 0.
    arbeit_.tkz_satz = static_cast<std::int16_t>(std::max(0, i));
    symbole_auffrischen(zeichen_);
    geaendert();
  });
  form->addWidget(new QLabel(QStringLiteral("TKZ-Größe"), w), 0, 0);
  form->addWidget(regler_zeile(w, groesse), 0, 1);
  form->addWidget(new QLabel(QStringLiteral("TKZ-Breite"), w), 1, 0);
  form->addWidget(regler_zeile(w, breite), 1, 1);
  form->addWidget(new QLabel(QStringLiteral("Tierkreis-Zeichensatz:"), w), 2, 0);
  form->addWidget(satz, 2, 1);

  auto* linien = new QGroupBox(QStringLiteral("Linienstärke"), w);
  auto* lg = new QGridLayout(linien);
  auto* lb = spin(linien, "linie_bildschirm", 1, 3, arbeit_.linie_bildschirm);
  auto* ld = spin(linien, "linie_drucker", 1, 6, arbeit_.linie_drucker);
  connect(lb, &QSpinBox::valueChanged, this, [this](int v) {
    arbeit_.linie_bildschirm = static_cast<std::int16_t>(v);
    geaendert();
  });
  // Only stored: the printer width does not affect the preview, so there is no redraw.
  connect(ld, &QSpinBox::valueChanged, this,
          [this](int v) { arbeit_.linie_drucker = static_cast<std::int16_t>(v); });
  lg->addWidget(new QLabel(QStringLiteral("Bildschirm (1-3):"), linien), 0, 0);
  lg->addWidget(lb, 0, 1);
  lg->addWidget(new QLabel(QStringLiteral("Drucker (1-6):"), linien), 1, 0);
  lg->addWidget(ld, 1, 1);
  lg->setRowStretch(2, 1);

  auto* kreise = new QGroupBox(QStringLiteral("Zeichnung"), w);
  auto* kg = new QVBoxLayout(kreise);
  const auto neu = [this] { geaendert(); };
  kg->addWidget(schalter(w, "aussenkreis", "Außenkreis", arbeit_.aussenkreis, neu));
  kg->addWidget(schalter(w, "dekanatskreis", "Dekanatskreis", arbeit_.dekanatskreis, neu));
  kg->addWidget(schalter(w, "ein_grad", "1 Grad Einteilung", arbeit_.ein_grad, neu));
  kg->addWidget(schalter(w, "grade_aussen", "Grade auch außen", arbeit_.grade_aussen, neu));
  kg->addWidget(schalter(w, "tkz_drehen", "TKZ drehen ?", arbeit_.tkz_drehen, neu));

  // Signs in columns by element, the element buttons below them.
  static constexpr std::size_t ordnung[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  zeichen_.knoepfe.clear();
  // With four columns laid out row by row, column 0 holds signs 0, 4 and 8, which is the "Feuer"
  // group, and likewise for the other columns.
  for (std::size_t s : ordnung)
    zeichen_.knoepfe.push_back(
        item_knopf(w, QStringLiteral("zeichen_%1").arg(s), to_qstring(astro::sign_names[s])));
  // The reference into the working copy lets farbe_waehlen write it directly.
  zeichen_.farbe = [this](std::size_t k) -> std::uint32_t& { return arbeit_.zeichen_farben[k]; };
  zeichen_.symbol = [this](std::size_t k) {
    // The icon follows the current sign set and the sign's colour.
    return glyph_icon(sign_code(static_cast<int>(k)), arbeit_.tkz_satz, arbeit_.zeichen_farben[k]);
  };
  zeichen_.fehlt =
      "Wählen Sie erst ein Tierkreiszeichen \n\noder eine Gruppe von Tierkreiszeichen aus!";
  symbole_auffrischen(zeichen_);
  auto* feuer = knopf(w, "gruppe_feuer", QStringLiteral("Feuer"));
  auto* erde = knopf(w, "gruppe_erde", QStringLiteral("Erde"));
  auto* luft = knopf(w, "gruppe_luft", QStringLiteral("Luft"));
  auto* wasser = knopf(w, "gruppe_wasser", QStringLiteral("Wasser"));
  // The element groups are the sign indices that step by 4.
  connect(feuer, &QPushButton::clicked, this, [this] { gruppe_waehlen(zeichen_, {0, 4, 8}); });
  connect(erde, &QPushButton::clicked, this, [this] { gruppe_waehlen(zeichen_, {1, 5, 9}); });
  connect(luft, &QPushButton::clicked, this, [this] { gruppe_waehlen(zeichen_, {2, 6, 10}); });
  connect(wasser, &QPushButton::clicked, this, [this] { gruppe_waehlen(zeichen_, {3, 7, 11}); });
  auto* loeschen = knopf(w, "auswahl_loeschen_tierkreis", QStringLiteral("Auswahl löschen"));
  auto* waehlen = knopf(w, "farbe_tierkreis", QStringLiteral("Farbe auswählen"));
  // An empty list clears the selection.
  connect(loeschen, &QPushButton::clicked, this, [this] { gruppe_waehlen(zeichen_, {}); });
  connect(waehlen, &QPushButton::clicked, this, [this] { farbe_waehlen(zeichen_); });

  auto* l = new QGridLayout(w);
  l->addLayout(form, 0, 0, 1, 2);
  l->addWidget(linien, 1, 0);
  l->addWidget(kreise, 1, 1);
  l->addWidget(farbkasten(w, QStringLiteral("Farben der Tierkreiszeichen"), zeichen_.knoepfe, 4,
                          {feuer, erde, luft, wasser}, loeschen, waehlen),
               2, 0, 1, 2);
  l->setRowStretch(3, 1);
  return w;
}

QWidget* Ini_Darst_Bild_Sheet::seite_planeten() {
  auto* w = new QWidget;
  w->setObjectName(QStringLiteral("Ini_Darst_Planeten"));
  auto* form = new QGridLayout;
  auto* groesse = regler(w, "planeten_groesse", 70, 130, arbeit_.planeten_groesse);
  connect(groesse, &QSlider::valueChanged, this, [this](int v) {
    arbeit_.planeten_groesse = static_cast<std::int16_t>(v);
    geaendert();
  });
  auto* satz = new CSymbComboBox(w);
  satz->setObjectName(QStringLiteral("planeten_satz"));
  for (int s = 0; s < 2; ++s)
    satz->add_symbols({0xC5, 0xC6, 0xC7, 0xC8}, s, QStringLiteral("Terrava %1b").arg(s + 1));
  satz->setCurrentIndex(std::clamp<int>(arbeit_.planeten_satz, 0, 1));
  form->addWidget(new QLabel(QStringLiteral("Planeten-Größe:"), w), 0, 0);
  form->addWidget(regler_zeile(w, groesse), 0, 1, 1, 4);
  form->addWidget(new QLabel(QStringLiteral("Planeten Zeichensatz:"), w), 1, 0);
  form->addWidget(satz, 1, 1, 1, 2);

  // The glyph variants of Uranus, Neptun, Pluto and TrPluto.
  form->addWidget(new QLabel(QStringLiteral("Planeten-Symbole:"), w), 2, 0);
  // The bodies whose glyph variants are chosen; each index pairs with slot v of symbol_varianten.
  static constexpr int koerper[4] = {7, 8, 9, 14};
  for (std::size_t v = 0; v < 4; ++v) {
    auto* c = new CSymbComboBox(w);
    c->setObjectName(QStringLiteral("variante_%1").arg(v));
    c->setToolTip(to_qstring(astro::body_names[static_cast<std::size_t>(koerper[v])]));
    // Each item shows variant k of this body alone: every other slot of `var` stays 0.
    for (int k = 0; k < kVariantCounts[v]; ++k) {
      std::array<std::uint8_t, 4> var{};
      var[v] = static_cast<std::uint8_t>(k);
      c->add_symbols({body_code(koerper[v], var)}, arbeit_.planeten_satz);
    }
    // Stored variants beyond the item count show as the last variant.
    c->setCurrentIndex(std::clamp<int>(arbeit_.symbol_varianten[v], 0, kVariantCounts[v] - 1));
    c->setMinimumWidth(80);
    connect(c, &QComboBox::currentIndexChanged, this, [this, v](int i) {
      // The planet icons use the variants, so they are rebuilt with the preview.
      arbeit_.symbol_varianten[v] = static_cast<std::uint8_t>(std::max(0, i));
      symbole_auffrischen(planeten_);
      geaendert();
    });
    varianten_[v] = c;
    form->addWidget(c, 2, 1 + static_cast<int>(v));
  }
  // Connected after the variant combos exist, because the set change rewrites every item's set
  // role in them and repaints them; their items were added with the old set.
  connect(satz, &QComboBox::currentIndexChanged, this, [this](int i) {
    arbeit_.planeten_satz = static_cast<std::int16_t>(std::max(0, i));
    for (CSymbComboBox* c : varianten_)
      for (int k = 0; k < c->count(); ++k) c->setItemData(k, arbeit_.planeten_satz, kSetRole);
    for (CSymbComboBox* c : varianten_) c->update();
    symbole_auffrischen(planeten_);
    geaendert();
  });

  planeten_.knoepfe.clear();
  // Sixteen buttons for bodies 0..15, in that order, so the index is the body number.
  for (std::size_t b = 0; b < 16; ++b)
    planeten_.knoepfe.push_back(
        item_knopf(w, QStringLiteral("planet_%1").arg(b), to_qstring(astro::body_names[b])));
  planeten_.farbe = [this](std::size_t k) -> std::uint32_t& { return arbeit_.planeten_farben[k]; };
  planeten_.symbol = [this](std::size_t k) {
    // The icon follows the current variants, set and colour.
    return glyph_icon(body_code(static_cast<int>(k), arbeit_.symbol_varianten),
                      arbeit_.planeten_satz, arbeit_.planeten_farben[k]);
  };
  planeten_.fehlt = "Wählen Sie erst einen Planeten \n\noder eine Gruppe von Planeten aus!";
  symbole_auffrischen(planeten_);
  auto* g1 = knopf(w, "gruppe_son_mon", QStringLiteral("Son-Mon"));
  auto* g2 = knopf(w, "gruppe_mer_mars", QStringLiteral("Mer - Mars"));
  auto* g3 = knopf(w, "gruppe_jup_sat", QStringLiteral("Jup - Sat"));
  auto* g4 = knopf(w, "gruppe_ura_plu", QStringLiteral("Ura - Plu"));
  // The groups select body indices: 0-1, 2-4, 5-6 and 7-9.
  connect(g1, &QPushButton::clicked, this, [this] { gruppe_waehlen(planeten_, {0, 1}); });
  connect(g2, &QPushButton::clicked, this, [this] { gruppe_waehlen(planeten_, {2, 3, 4}); });
  connect(g3, &QPushButton::clicked, this, [this] { gruppe_waehlen(planeten_, {5, 6}); });
  connect(g4, &QPushButton::clicked, this, [this] { gruppe_waehlen(planeten_, {7, 8, 9}); });
  auto* loeschen = knopf(w, "auswahl_loeschen_planeten", QStringLiteral("Auswahl löschen"));
  auto* waehlen = knopf(w, "farbe_planeten", QStringLiteral("Farbe auswählen"));
  connect(loeschen, &QPushButton::clicked, this, [this] { gruppe_waehlen(planeten_, {}); });
  connect(waehlen, &QPushButton::clicked, this, [this] { farbe_waehlen(planeten_); });

  auto* l = new QVBoxLayout(w);
  l->addLayout(form);
  l->addWidget(farbkasten(w, QStringLiteral("Farben der Planeten"), planeten_.knoepfe, 4,
                          {g1, g2, g3, g4}, loeschen, waehlen));
  l->addStretch(1);
  return w;
}

QWidget* Ini_Darst_Bild_Sheet::seite_haeuser() {
  auto* w = new QWidget;
  w->setObjectName(QStringLiteral("Ini_Darst_Hauser"));
  auto* zeichnung = new QGroupBox(QStringLiteral("Zeichnung:"), w);
  auto* zl = new QVBoxLayout(zeichnung);
  auto* liste = new QListWidget(zeichnung);
  liste->setObjectName(QStringLiteral("ausrichtung"));
  liste->addItems({QStringLiteral("Aszendent links"), QStringLiteral("Widder rechts"),
                   QStringLiteral("Widder links")});
  // Stored values outside 0..2 show as the nearest entry.
  liste->setCurrentRow(std::clamp<int>(arbeit_.ausrichtung, 0, 2));
  // Tall enough for the three rows without scrolling.
  liste->setMaximumHeight(liste->sizeHintForRow(0) * 3 + 2 * liste->frameWidth() + 4);
  connect(liste, &QListWidget::currentRowChanged, this, [this](int r) {
    // -1 (no current row) is ignored.
    if (r < 0) return;
    arbeit_.ausrichtung = static_cast<std::int16_t>(r);
    geaendert();
  });
  zl->addWidget(liste);
  const auto neu = [this] { geaendert(); };
  zl->addWidget(schalter(w, "ziffern_gedreht", "Ziffern gedreht ?", arbeit_.ziffern_gedreht, neu));
  zl->addWidget(
      schalter(w, "hauptachsen_aussen", "Hauptachsen nur außen", arbeit_.hauptachsen_aussen, neu));

  auto* font = new QGroupBox(QStringLiteral("Font für Häuserziffern:"), w);
  auto* fl = new QHBoxLayout(font);
  font_name_ = new QLabel(to_qstring(arbeit_.hausziffern_font), font);
  font_name_->setObjectName(QStringLiteral("font_name"));
  font_name_->setFrameShape(QFrame::StyledPanel);
  font_name_->setMinimumWidth(160);
  auto* waehlen = knopf(font, "font_waehlen", QStringLiteral("Font wählen"));
  connect(waehlen, &QPushButton::clicked, this, [this] {
    // Cancelling the font dialog keeps the current font.
    const auto f = umfeld_.services.font(this, to_qstring(arbeit_.hausziffern_font));
    if (!f) return;
    // Only the family is stored and shown.
    arbeit_.hausziffern_font = to_std_string(*f);
    font_name_->setText(*f);
    geaendert();
  });
  fl->addWidget(font_name_, 1);
  fl->addWidget(waehlen);

  auto* farben = new QGroupBox(QStringLiteral("Farben"), w);
  auto* fg = new QHBoxLayout(farben);
  // Each colour button gets a 16-pixel swatch of its field; the field is captured by reference
  // from the working copy.
  auto farbknopf = [&](const char* name, const QString& label, std::uint32_t& feld) {
    auto* b = knopf(farben, name, label);
    auto zeigen = [this, b, &feld] {
      const double dpr = std::max(1.0, devicePixelRatioF());
      QPixmap pm(QSize(16, 16) * dpr);
      pm.setDevicePixelRatio(dpr);
      pm.fill(farbe_von(feld));
      b->setIcon(QIcon(pm));
    };
    zeigen();
    connect(b, &QPushButton::clicked, this, [this, &feld, zeigen] {
      // The swatch is redrawn only when a colour was chosen.
      if (einzelfarbe(feld)) zeigen();
    });
    fg->addWidget(b);
  };
  farbknopf("farbe_hauslinie", QStringLiteral("Hauslinie"), arbeit_.hauslinie_farbe);
  farbknopf("farbe_achsen", QStringLiteral("Achsen"), arbeit_.achsen_farbe);
  farbknopf("farbe_ziffern", QStringLiteral("Ziffern"), arbeit_.ziffern_farbe);

  auto* linien = new QGroupBox(QStringLiteral("Stärke der Hauslinien"), w);
  auto* lg = new QGridLayout(linien);
  auto* hb = spin(linien, "hauslinie_bildschirm", 1, 3, arbeit_.hauslinie_bildschirm);
  auto* hd = spin(linien, "hauslinie_drucker", 1, 10, arbeit_.hauslinie_drucker);
  // The clamped values are written back, so the working copy stays within 1..3 and 1..10 even when
  // the boxes are never touched.
  arbeit_.hauslinie_bildschirm = static_cast<std::int16_t>(hb->value());
  arbeit_.hauslinie_drucker = static_cast<std::uint8_t>(hd->value());
  connect(hb, &QSpinBox::valueChanged, this, [this](int v) {
    arbeit_.hauslinie_bildschirm = static_cast<std::int16_t>(v);
    geaendert();
  });
  // The printer width is only stored; the preview is not redrawn.
  connect(hd, &QSpinBox::valueChanged, this,
          [this](int v) { arbeit_.hauslinie_drucker = static_cast<std::uint8_t>(v); });
  lg->addWidget(new QLabel(QStringLiteral("Bildschirm (1-3):"), linien), 0, 0);
  lg->addWidget(hb, 0, 1);
  lg->addWidget(new QLabel(QStringLiteral("Drucker (1-10):"), linien), 1, 0);
  lg->addWidget(hd, 1, 1);

  auto* l = new QGridLayout(w);
  l->addWidget(zeichnung, 0, 0, 2, 1);
  l->addWidget(font, 0, 1);
  l->addWidget(linien, 1, 1);
  l->addWidget(farben, 2, 0, 1, 2);
  l->setRowStretch(3, 1);
  return w;
}

void Ini_Darst_Bild_Sheet::aspekt_namen_zeigen() {
  // Tooltips give each aspect's full name.
  for (std::size_t k = 0; k < aspekte_.knoepfe.size(); ++k)
    aspekte_.knoepfe[k]->setToolTip(to_qstring(analysis::aspects[k].name));
}

QWidget* Ini_Darst_Bild_Sheet::seite_aspekte() {
  auto* w = new QWidget;
  w->setObjectName(QStringLiteral("Ini_Darst_Aspekt"));
  aspekte_.knoepfe.clear();
  auto* liste = new QGroupBox(QStringLiteral("Aspekte, Farbe und Strich-Breite"), w);
  auto* al = new QGridLayout(liste);
  al->setVerticalSpacing(3);
  // Fourteen aspects, each with a colour button and a line-width box.
  for (std::size_t k = 0; k < 14; ++k) {
    auto* b = item_knopf(liste, QStringLiteral("aspekt_%1").arg(k),
                         to_qstring(analysis::aspects[k].abbrev));
    aspekte_.knoepfe.push_back(b);
    auto* s = spin(liste, "", 1, 5, arbeit_.aspekte[k].breite);
    s->setObjectName(QStringLiteral("breite_%1").arg(k));
    // The width clamped to 1..5 is written back into the working copy.
    arbeit_.aspekte[k].breite = static_cast<std::int16_t>(s->value());
    connect(s, &QSpinBox::valueChanged, this, [this, k](int v) {
      arbeit_.aspekte[k].breite = static_cast<std::int16_t>(v);
      geaendert();
    });
    breiten_[k] = s;
    // Two columns of seven: aspect 9 goes to row 2, in the column pair 2-3.
    const int row = static_cast<int>(k % 7);
    const int col = static_cast<int>(k / 7) * 2;
    al->addWidget(b, row, col);
    al->addWidget(s, row, col + 1);
  }
  aspekte_.farbe = [this](std::size_t k) -> std::uint32_t& { return arbeit_.aspekte[k].farbe; };
  aspekte_.symbol = [this](std::size_t k) {
    // Aspect glyphs are always drawn from symbol set 1.
    return glyph_icon(analysis::aspects[k].symbol, 1, arbeit_.aspekte[k].farbe);
  };
  aspekte_.fehlt = "Wählen Sie erst einen Aspekt \n\noder eine Gruppe von Aspekten aus.";
  symbole_auffrischen(aspekte_);
  aspekt_namen_zeigen();

  auto* g1 = knopf(w, "gruppe_konjunktion", QStringLiteral("Konjunktion"));
  auto* g2 = knopf(w, "gruppe_harmonisch", QStringLiteral("harmonisch"));
  auto* g3 = knopf(w, "gruppe_spannung", QStringLiteral("Spannung"));
  auto* g4 = knopf(w, "gruppe_q_winkel", QStringLiteral("Q-Winkel"));
  connect(g1, &QPushButton::clicked, this, [this] { gruppe_waehlen(aspekte_, {0}); });
  // The groups select aspect indices: 0, then 2/4/7, 1/3/5/6 and 8-10.
  connect(g2, &QPushButton::clicked, this, [this] { gruppe_waehlen(aspekte_, {2, 4, 7}); });
  connect(g3, &QPushButton::clicked, this, [this] { gruppe_waehlen(aspekte_, {1, 3, 5, 6}); });
  connect(g4, &QPushButton::clicked, this, [this] { gruppe_waehlen(aspekte_, {8, 9, 10}); });
  auto* loeschen = knopf(w, "auswahl_loeschen_aspekte", QStringLiteral("Auswahl löschen"));
  auto* waehlen = knopf(w, "farbe_aspekte", QStringLiteral("Farbe auswählen"));
  connect(loeschen, &QPushButton::clicked, this, [this] { gruppe_waehlen(aspekte_, {}); });
  connect(waehlen, &QPushButton::clicked, this, [this] { farbe_waehlen(aspekte_); });
  auto* gruppen = new QHBoxLayout;
  for (QPushButton* b : {g1, g2, g3, g4}) gruppen->addWidget(b);
  // The aspects fill rows 0..6, so separator, groups and buttons go into rows 7..9.
  const int zeilen = 7;
  auto* linie = new QFrame(liste);
  linie->setFrameShape(QFrame::HLine);
  linie->setFrameShadow(QFrame::Sunken);
  al->addWidget(linie, zeilen, 0, 1, 4);
  al->addLayout(gruppen, zeilen + 1, 0, 1, 4);
  auto* unten = new QHBoxLayout;
  unten->addWidget(loeschen);
  unten->addStretch(1);
  unten->addWidget(waehlen);
  al->addLayout(unten, zeilen + 2, 0, 1, 4);

  // Line style of the selected aspects.
  auto* stil_box = new QGroupBox(QStringLiteral("Strich-Art"), w);
  auto* sl = new QVBoxLayout(stil_box);
  auto* stil = new QComboBox(stil_box);
  stil->setObjectName(QStringLiteral("stil"));
  stil->setIconSize(QSize(60, 14));
  const QString namen[5] = {QStringLiteral("durchgezogen"), QStringLiteral("gestrichelt"),
                            QStringLiteral("gepunktet"), QStringLiteral("Strich-Punkt"),
                            QStringLiteral("Strich-Punkt-Punkt")};
  for (int s = 0; s < 5; ++s) stil->addItem(linien_icon(s), namen[s]);
  // `activated` fires only on a user choice, so the combo following the selection below never
  // rewrites any styles. The chosen style goes to every checked aspect; with none checked only the
  // preview redraws.
  connect(stil, &QComboBox::activated, this, [this](int s) {
    for (std::size_t k = 0; k < 14; ++k)
      if (aspekte_.knoepfe[k]->isChecked()) arbeit_.aspekte[k].stil = static_cast<std::int16_t>(s);
    geaendert();
  });
  // The combo shows the style of the first selected aspect.
  for (QPushButton* b : aspekte_.knoepfe) {
    // On each toggle the combo shows the first checked aspect's style; with none checked it keeps
    // its last entry.
    connect(b, &QPushButton::toggled, stil, [this, stil] {
      for (std::size_t k = 0; k < 14; ++k) {
        if (aspekte_.knoepfe[k]->isChecked()) {
          stil->setCurrentIndex(std::clamp<int>(arbeit_.aspekte[k].stil, 0, 4));
          return;
        }
      }
    });
  }
  sl->addWidget(stil);
  stil_hinweis_ =
      new QLabel(QStringLiteral("Strich-Breite: größer 1 kann nur durchgezogen sein"), stil_box);
  stil_hinweis_->setWordWrap(true);
  sl->addWidget(stil_hinweis_);

  auto* zeichnen = new QGroupBox(QStringLiteral("Zeichnung"), w);
  auto* zl = new QVBoxLayout(zeichnen);
  const auto neu = [this] { geaendert(); };
  zl->addWidget(schalter(w, "aspekte_zeichnen", "Aspekte zeichnen", arbeit_.aspekte_zeichnen, neu));
  zl->addWidget(schalter(w, "aspekte_innen", "Aspekte innen", arbeit_.aspekte_innen, neu));
  zl->addWidget(schalter(w, "aspekt_kreis", "Aspekt-Kreis", arbeit_.aspekt_kreis, neu));
  zl->addWidget(schalter(w, "schwache_schwaecher", "Schwache Aspekte schwächer",
                         arbeit_.schwache_schwaecher, neu));
  zl->addWidget(schalter(w, "applikativ_separativ", "Applikativ - Separativ darstellen",
                         arbeit_.applikativ_separativ, neu));
  auto* ml = new QHBoxLayout;
  auto* mtext =
      new QLabel(QStringLiteral("Multiplikator für das Drucken von Aspekten (max 10):"), w);
  mtext->setWordWrap(true);
  // Starts from wirksamer_multiplikator(), and the value clamped to 1..10 is stored at once; later
  // changes are not shown in the preview.
  auto* mult = spin(w, "multiplikator", 1, 10, arbeit_.wirksamer_multiplikator());
  arbeit_.aspekt_multiplikator = static_cast<std::uint8_t>(mult->value());
  connect(mult, &QSpinBox::valueChanged, this,
          [this](int v) { arbeit_.aspekt_multiplikator = static_cast<std::uint8_t>(v); });
  ml->addWidget(mtext, 1);
  ml->addWidget(mult);
  zl->addLayout(ml);

  auto* l = new QGridLayout(w);
  l->addWidget(liste, 0, 0, 2, 1);
  l->addWidget(stil_box, 0, 1);
  l->addWidget(zeichnen, 1, 1);
  l->setRowStretch(2, 1);
  return w;
}

void Ini_Darst_Bild_Sheet::apply() {
  // The caller's object takes the working copy while the sheet stays open; vorher_ is unchanged,
  // so a later Cancel can still undo it.
  bild_ = arbeit_;
  if (umfeld_.applied) umfeld_.applied();
}

// OK, Abbrechen, Escape and closing the window all end here.
void Ini_Darst_Bild_Sheet::done(int r) {
  if (r == QDialog::Accepted) {
    bild_ = arbeit_;
    schreibfehler_ = false;
    // An empty path writes nothing. When writing fails, the message appears and the settings stay
    // in memory only, with schreibfehler_ set.
    if (!umfeld_.file.empty() && !storage::einstellungen_schreiben(umfeld_.file, bild_)) {
      schreibfehler_ = true;
      umfeld_.services.message(this, QString::fromUtf8(kWriteError));
    }
    if (umfeld_.applied) umfeld_.applied();
  } else if (!(bild_ == vorher_)) {
    // "Übernehmen" already changed the object: back to the state the sheet found.
    bild_ = vorher_;
    // The caller is notified only when something had been applied and has now been undone.
    if (umfeld_.applied) umfeld_.applied();
  }
  QDialog::done(r);
}

bool edit_display_settings(QWidget* parent, storage::bildschirm_para& bild,
                           DisplaySheetContext umfeld, int* seite) {
  Ini_Darst_Bild_Sheet sheet(bild, std::move(umfeld), parent);
  // The page index is clamped to the four pages and reported back even after Cancel.
  if (seite) sheet.pages()->setCurrentIndex(std::clamp(*seite, 0, 3));
  const bool ok = sheet.exec() == QDialog::Accepted;
  if (seite) *seite = sheet.pages()->currentIndex();
  return ok;
}

}  // namespace dialoge
