/*
 * Lets the user pick one atlas hit from a QInputDialog list. Each hit becomes a tab-separated row
 * of name, longitude and latitude. A delegate draws these rows in three aligned columns whose
 * widths are measured from the list font before the dialog runs. The row text the user chooses is
 * mapped back to the hit's index.
 */
#include "shell/ort_auswahl.h"

#include <QApplication>
#include <QInputDialog>
#include <QListView>
#include <QPainter>
#include <QStringList>
#include <QStyledItemDelegate>
#include <algorithm>

#include "views/qt_text.h"

namespace shell {

namespace {

// Rows "name<TAB>longitude<TAB>latitude" drawn in three columns.
class OrtSpalten : public QStyledItemDelegate {
 public:
  OrtSpalten(int name_breite, int laenge_breite, int breite_breite, QObject* parent)
      : QStyledItemDelegate(parent), spalten_{name_breite, laenge_breite, breite_breite} {}

  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // initStyleOption fills in the row's text and state. The text is then split at the tabs and
    // cleared, so drawControl paints only the background, the selection and the focus. The parts
    // are drawn afterwards into the style's text rectangle.
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const QStringList teile = o.text.split(QLatin1Char('\t'));
    o.text.clear();
    const QWidget* w = o.widget;
    QStyle* style = w != nullptr ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
    const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &o, w);
    p->save();
    // Selected rows use the highlighted text colour so the columns stay readable on the selection.
    p->setPen(o.palette.color((o.state & QStyle::State_Selected) != 0 ? QPalette::HighlightedText
                                                                      : QPalette::Text));
    int x = r.left() + 2;
    // At most three parts are drawn. A row with fewer tabs leaves the remaining columns empty.
    for (int i = 0; i < std::min<int>(static_cast<int>(teile.size()), 3); ++i) {
      p->drawText(QRect(x, r.top(), spalten_[i], r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                  teile[i]);
      x += spalten_[i];
    }
    p->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // The width is the sum of the three columns plus 8, matching the 2-pixel start offset in paint
    // with some room to spare.
    s.setWidth(spalten_[0] + spalten_[1] + spalten_[2] + 8);
    return s;
  }

 private:
  int spalten_[3];
};

}  // namespace

std::optional<std::size_t> ort_auswahl(QWidget* parent,
                                       const std::vector<places::ort_treffer>& treffer) {
  QStringList namen;
  int genau = -1;
  for (const auto& t : treffer) {
    // genau becomes the row index of the first exact hit; later exact hits do not change it.
    if (genau < 0 && t.genau) genau = static_cast<int>(namen.size());
    namen << QStringLiteral("%1\t%2\t%3")
                 .arg(views::to_qstring(t.name), views::to_qstring(t.laenge),
                      views::to_qstring(t.breite));
  }
  QString text = QStringLiteral("%1 Ort(e) gefunden").arg(treffer.size());
  if (genau < 0)
    text += QStringLiteral(", keiner heißt genau so. Bitte wählen Sie den Ort:");
  else
    text += QStringLiteral(":");
  QInputDialog dlg(parent);
  dlg.setWindowTitle(QStringLiteral("TR-Ort auswählen"));
  dlg.setLabelText(text);
  dlg.setOption(QInputDialog::UseListViewForComboBoxItems);
  dlg.setComboBoxEditable(false);
  dlg.setComboBoxItems(namen);
  // The exact hit is preselected, or the first row when there is none.
  dlg.setTextValue(namen.value(genau < 0 ? 0 : genau));
  dlg.setOkButtonText(QStringLiteral("OK"));
  dlg.setCancelButtonText(QStringLiteral("Abbrechen"));
  // The list view exists because UseListViewForComboBoxItems is set. The delegate and the widths
  // are applied only when it is found.
  if (auto* liste = dlg.findChild<QListView*>()) {
    const QFontMetrics fm(liste->font());
    // The name column is as wide as the longest name, or at least as wide as "Ort", plus the gap.
    int name = fm.horizontalAdvance(QStringLiteral("Ort"));
    for (const auto& t : treffer)
      name = std::max(name, fm.horizontalAdvance(views::to_qstring(t.name)));
    const int abstand = fm.horizontalAdvance(QStringLiteral("MMM"));
    // Both coordinate columns share one width: the sample text plus the same gap.
    const int koordinate = fm.horizontalAdvance(QStringLiteral("000W00")) + abstand;
    liste->setItemDelegate(new OrtSpalten(name + abstand, koordinate, koordinate, liste));
    // The minimum width covers all three columns plus a margin of 40.
    liste->setMinimumWidth(name + abstand + 2 * koordinate + 40);
  }
  dlg.setMinimumWidth(dlg.fontMetrics().averageCharWidth() * 56);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  // The choice is found again by its row text. When two hits give identical rows, the first of
  // them is returned.
  const auto i = namen.indexOf(dlg.textValue());
  if (i < 0) return std::nullopt;
  return static_cast<std::size_t>(i);
}

}  // namespace shell
