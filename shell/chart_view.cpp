#include "shell/chart_view.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "chart/calc.h"
#include "shell/anwendung.h"
#include "views/geometry/layout.h"

namespace shell {

Popup popup_at(ViewKind kind, QSize size, QPoint p) {
  const int w = size.width(), h = size.height();
  if (kind != ViewKind::Wheel) {
    if (p.y() < h / 4) return kind == ViewKind::Data ? Popup::Chart : Popup::ViewSwitch;
    return Popup::ViewSwitch;
  }
  if (p.x() < w / 3 && p.y() < h / 3) return Popup::Chart;
  int strip = w - std::min(w, h);
  if (strip <= 0) strip = w / 6;
  return p.x() < strip ? Popup::SidePanel : Popup::Drawing;
}

ChartView::ChartView(Anwendung& app, ViewKind kind, QWidget* parent)
    : QWidget(parent), app_(app), art_(kind) {
  setMinimumSize(200, 150);
  if (art_ != ViewKind::Wheel) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    return;
  }
  rad_ = new views::CTarvicView(this);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(rad_);
  // The wheel takes the fields over right before each pass, so it never draws a chart the
  // window has already let go.
  rad_->installEventFilter(this);
  connect(rad_, &views::CTarvicView::status_text, this, &ChartView::statustext);
  connect(rad_, &views::CTarvicView::panel_changed, this, [this](int c) {
    panel = c;
    emit seitenfeld_gewechselt(c);
  });
}

bool ChartView::eventFilter(QObject* o, QEvent* e) {
  if (o == rad_ && e->type() == QEvent::Paint) uebernehmen();
  return QWidget::eventFilter(o, e);
}

void ChartView::contextMenuEvent(QContextMenuEvent* e) {
  emit kontextmenu(popup_at(art_, size(), e->pos()), e->globalPos());
  e->accept();
}

void ChartView::uebernehmen() {
  if (rad_ == nullptr) return;
  if (modus == ChartMode::Reversed && nebeneinander) {
    rad_->set_charts(zweites, erstes);
    rad_->set_mode(ChartMode::Side);
  } else {
    rad_->set_charts(erstes, zweites);
    rad_->set_mode(modus);
  }
  rad_->set_context(&app_.bild, &app_.orben, chart::selected_bodies(app_.programm.body_switches()));
  rad_->set_user_name(app_.programm.benutzer_name);
  rad_->set_panel(panel);
}

void ChartView::zeichnen() {
  update();
  // The wheel is a child of its own: it needs its own pass.
  if (rad_ != nullptr) rad_->update();
}

void ChartView::fuer_druck() {
  uebernehmen();
}

bool ChartView::befehl(Command id) {
  if (rad_ == nullptr) return false;
  uebernehmen();
  if (!rad_->command(number(id))) return false;
  panel = rad_->panel();
  return true;
}

bool ChartView::markiert(Command id) const {
  // The panel from the field: the wheel takes it over only at its next pass.
  if (rad_ == nullptr) return false;
  return rad_->filter().checked(number(id)) ||
         (panel >= 0 && views::panel_command_id(panel) == number(id));
}

const chart::horoskop* ChartView::a() const {
  return views::CTarvicView::drawn(modus, erstes, zweites).a;
}

const chart::horoskop* ChartView::b() const {
  return views::CTarvicView::drawn(modus, erstes, zweites).b;
}

void ChartView::paintEvent(QPaintEvent*) {
  if (art_ == ViewKind::Wheel) return;
  // The data tables, lists and interpretation texts are not part of the program yet.
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(Qt::gray);
  p.drawText(rect(), Qt::AlignCenter,
             QStringLiteral("Diese Ansicht ist in dieser Version noch nicht enthalten."));
}

}  // namespace shell
