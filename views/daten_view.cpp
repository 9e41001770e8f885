/*
 * Shows the data tables in a scroll area whose single child page paints itself through paint_page.
 * set_context, set_mode and each resize call fit_page, which sizes the page from screen_metrics of
 * the viewport: at least 630 x 380 and widened to a 1.33 aspect, so a viewport of 800 x 700 gives
 * a page 931 pixels wide and a horizontal scroll bar. paint_page builds a TableInput from the
 * stored pointers, creates the TablePainter for the current display parameters on first use, draws
 * the chosen table mode and then the small clock.
 */
#include "views/daten_view.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <cmath>

#include "settings/bildschirm_para.h"
#include "views/small_clock.h"
#include "views/table_painter.h"

namespace views {
namespace {

// The logical page: it paints what its view lays out.
class DatenPage : public QWidget {
 public:
  // The page fills its whole rectangle white itself, so Qt need not clear the background before
  // each paint.
  explicit DatenPage(CDatenView& view) : view_(view) { setAttribute(Qt::WA_OpaquePaintEvent); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    view_.paint_page(p);
  }

 private:
  CDatenView& view_;
};

}  // namespace

CDatenView::CDatenView(QWidget* parent) : QScrollArea(parent) {
  setWidget(new DatenPage(*this));
  setWidgetResizable(false);
  setBackgroundRole(QPalette::Base);
}

CDatenView::~CDatenView() = default;

void CDatenView::set_charts(const chart::horoskop* a, const chart::horoskop* b) {
  a_ = a;
  b_ = b;
}

void CDatenView::set_context(const storage::bildschirm_para* bp, const analysis::orb_tables_t* orbs,
                             std::vector<int> selected) {
  // A painter made for other display parameters is dropped here; paint_page builds a new one on
  // the next paint.
  if (bp != bp_) painter_.reset();
  bp_ = bp;
  orbs_ = orbs;
  selected_ = std::move(selected);
  fit_page();
}

void CDatenView::set_mode(int mode) {
  // Modes outside 1..5 are ignored and the previous mode stays.
  if (mode < 1 || mode > 5) return;
  mode_ = mode;
  fit_page();
  widget()->update();
}

// Only stores the values; nothing is repainted here, so the owner must update the page.
void CDatenView::set_clock(bool running, int hour, int minute) {
  clock_ = running;
  clock_hour_ = hour;
  clock_minute_ = minute;
}

void CDatenView::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  fit_page();
}

void CDatenView::fit_page() {
  const QSize client = viewport()->size();
  const TableMetrics m = screen_metrics(client.width(), client.height(), 1);
  widget()->resize(static_cast<int>(m.W), static_cast<int>(m.H));
}

TableInput CDatenView::input() const {
  TableInput in;
  in.A = a_;
  // A single chart is passed with B pointing at A.
  in.B = b_ != nullptr ? b_ : a_;
  in.selected = selected_;
  // Points into this view, so the returned input is only usable while the view lives.
  in.params = &params_;
  in.orbs = orbs_;
  in.members = members_;
  return in;
}

void CDatenView::paint_page(QPainter& p) {
  // No chart: nothing is drawn.
  if (a_ == nullptr || a_->calc_done == 0 || bp_ == nullptr || orbs_ == nullptr) return;
  // A second chart that is not yet calculated also suppresses the whole page.
  if (b_ != nullptr && b_->calc_done == 0) return;
  if (!painter_) painter_ = std::make_unique<TablePainter>(*bp_, false);
  const TableInput in = input();
  const QSize page = widget()->size();
  // The configured screen line width, but never below 1 pixel.
  const double linie = std::max(1, static_cast<int>(bp_->linie_bildschirm));
  paint_table_view(p, *painter_, in, mode_, page.width(), page.height(), logicalDpiY(), linie);
  if (!clock_) return;
  // In the corner of the visible client area, wherever the page is scrolled.
  const QSize client = viewport()->size();
  const ClockFace f = clock_face(client.width(), client.height(), clock_hour_, clock_minute_);
  // The painter draws in page coordinates, so the scroll offsets shift the clock into the visible
  // corner.
  draw_small_clock(p, f, QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                   linie);
}

}  // namespace views
