/*
 * Builds one of four child widgets for a chart window and feeds it the view's chart fields just
 * before it paints. The constructor picks the data table, the list, the interpretation text or,
 * for any other kind, the wheel, and lays it out without margins. For the data table, the list and
 * the wheel it also installs this object as an event filter. eventFilter then calls hand_over on
 * each paint of the wheel or table, and checks the list's chart on each paint of the list.
 * hand_over copies the charts, mode, panel, clock and display context into the child, so fields
 * the window sets take effect at the next paint, or earlier through redraw, command or
 * prepare_print.
 */
#include "shell/chart_view.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "base/stored_path.h"
#include "chart/calc.h"
#include "document/period_lists.h"
#include "shell/anwendung.h"
#include "shell/hauptfenster.h"
#include "views/geometry/layout.h"

namespace shell {

Popup popup_at(ViewKind kind, QSize size, QPoint p) {
  const int w = size.width(), h = size.height();
  // Outside the wheel only the top quarter differs: there the data view offers the chart menu,
  // while the lists and interpretation views give the view-switch menu, as they do everywhere
  // else.
  if (kind != ViewKind::Wheel) {
    if (p.y() < h / 4) return kind == ViewKind::Data ? Popup::Chart : Popup::ViewSwitch;
    return Popup::ViewSwitch;
  }
  // In the wheel the top-left third in both directions is the chart menu. Of the rest, the strip
  // left of a square of the shorter side is the side-panel menu. At 900x600 the strip is 300 wide,
  // so (250,400) gives SidePanel and (500,100) gives Drawing.
  if (p.x() < w / 3 && p.y() < h / 3) return Popup::Chart;
  int strip = w - std::min(w, h);
  // A view no wider than it is high has no such strip, so a sixth of the width is used instead; at
  // 600x600 that is 100.
  if (strip <= 0) strip = w / 6;
  return p.x() < strip ? Popup::SidePanel : Popup::Drawing;
}

ChartView::ChartView(Anwendung& app, ViewKind kind, QWidget* parent)
    : QWidget(parent), app_(app), kind_(kind) {
  setMinimumSize(200, 150);
  if (kind_ == ViewKind::Data) {
    daten_ = new views::CDatenView(this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(daten_);
    // The filter goes on the table's own widget, which is the one that paints, so hand_over runs
    // before each paint of the table.
    daten_->widget()->installEventFilter(this);
    return;
  }
  if (kind_ == ViewKind::Lists) {
    liste_ = new views::CListDatView(this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(liste_);
    // Each paint of the list first checks whether the list's chart is still in the document.
    liste_->widget()->installEventFilter(this);
    return;
  }
  if (kind_ == ViewKind::Interpretation) {
    deutung_ = new views::DeutungsView(this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(deutung_);
    connect(deutung_, &views::DeutungsView::font_error, this,
            [this](const QString& text) { app_.melden(text.toStdString()); });
    // The text file is looked up in the program directory. This kind gets no event filter, because
    // hand_over has no branch for it.
    deutung_->set_file(base::path_from_stored(std::string(kProgrammVerzeichnis) + "deut.rtf"));
    return;
  }
  wheel_ = new views::CTarvicView(this);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->addWidget(wheel_);
  // The wheel takes the fields over right before each pass, so it never draws a chart the
  // window has already let go.
  wheel_->installEventFilter(this);
  connect(wheel_, &views::CTarvicView::status_text, this, &ChartView::status_text);
  connect(wheel_, &views::CTarvicView::hover_changed, this, &ChartView::hover_changed);
  connect(wheel_, &views::CTarvicView::topic_clicked, this, &ChartView::interpretation_requested);
  // The field is set before the signal, so a listener that calls checked() already sees the
  // wheel's new panel.
  connect(wheel_, &views::CTarvicView::panel_changed, this, [this](int c) {
    panel = c;
    emit panel_changed(c);
  });
}

// Returning the base result lets the paint go on. A filter runs before the target's own handler,
// so the child paints with fields handed over just before.
bool ChartView::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::Paint && (o == wheel_ || (daten_ != nullptr && o == daten_->widget())))
    hand_over();
  if (e->type() == QEvent::Paint && liste_ != nullptr && o == liste_->widget()) list_chart_valid();
  return QWidget::eventFilter(o, e);
}

void ChartView::contextMenuEvent(QContextMenuEvent* e) {
  // The menu is chosen from the local position and reported with the global one. Accepting the
  // event keeps it from reaching the parent.
  emit popup_requested(popup_at(kind_, size(), e->pos()), e->globalPos());
  e->accept();
}

// The name and date are kept next to the pointer for list_chart_valid. A null radix clears them,
// and the list then counts as having no chart.
void ChartView::show_list(views::ListContent content, chart::horoskop* radix) {
  if (liste_ == nullptr) return;
  list_chart = radix;
  list_name_ = radix != nullptr ? radix->daten.Name : std::string();
  list_date_ = radix != nullptr ? radix->daten.Datum : std::string();
  liste_->set_content(std::move(content));
}

bool ChartView::list_chart_valid() {
  if (liste_ == nullptr || list_chart == nullptr) return false;
  // Every part must hold: the document is still attached, the workspace still finds the pointer,
  // and the chart's name and date are still those recorded in show_list.
  const bool valid = document != nullptr && document->ws->position(list_chart).has_value() &&
                     list_chart->daten.Name == list_name_ && list_chart->daten.Datum == list_date_;
  // The message is set only when none is shown, so a message already there is not replaced.
  if (!valid && liste_->message().isEmpty())
    liste_->set_message(QString::fromUtf8(document::kListChartGone));
  return valid;
}

void ChartView::set_table_mode(int table_mode) {
  // Modes outside 1..5, and views without a table, are ignored.
  if (daten_ == nullptr || table_mode < 1 || table_mode > 5) return;
  // The document keeps the table; every data view of it shows the same one.
  if (document != nullptr) document->daten_modus = table_mode;
  daten_->set_mode(table_mode);
}

void ChartView::hand_over() {
  if (daten_ != nullptr) {
    daten_->set_charts(a(), b());
    // The document's mode wins over this view's own. A table picked in one data view therefore
    // reaches every other data view of the document at its next paint.
    if (document != nullptr && document->daten_modus != daten_->mode())
      daten_->set_mode(document->daten_modus);
    const document::LocalTime jetzt = app_.jetzt();
    // The running clock is shown only while a main window exists and reports that its clock runs.
    daten_->set_clock(app_.hauptfenster() != nullptr && app_.hauptfenster()->uhr_laeuft(),
                      jetzt.hour, jetzt.minute);
    // A group chart's header names its members: read again only when they changed. A member
    // the database does not return is left out (and counted in "und %d andere.").
    const chart::horoskop* A = a();
    // A group header is drawn only when A has a partnership type and is shown alone, with no B or
    // with B the same chart as A.
    const bool group =
        A != nullptr && (b() == nullptr || b() == A) && chart::is_partnership_type(A->calc_typ);
    if (!group) {
      members_of_ = nullptr;
      daten_->set_members({});
    } else if (A != members_of_ || A->ref_id != member_ids_) {
      std::vector<chart::horoskop> members;
      for (std::uint32_t id : A->ref_id) {
        // Ids of 0 are skipped and at most ten members are loaded. The loop still walks the whole
        // array but adds nothing past ten.
        if (id == 0 || members.size() >= 10) continue;
        if (auto m = app_.db.horoskop_laden(chart::typ::Radix, id))
          members.push_back(std::move(*m));
      }
      members_of_ = A;
      member_ids_ = A->ref_id;
      daten_->set_members(std::move(members));
    }
    daten_->set_context(&app_.bild, &app_.orben,
                        chart::selected_bodies(app_.programm.body_switches()));
    return;
  }
  if (wheel_ == nullptr) return;
  // Reversed after side by side swaps the pair and draws it side by side: with first X and second
  // Y, the wheel gets Y and X in Side mode. In every other case the mode passes through unchanged.
  if (mode == ChartMode::Reversed && side_by_side) {
    wheel_->set_charts(second, first);
    wheel_->set_mode(ChartMode::Side);
  } else {
    wheel_->set_charts(first, second);
    wheel_->set_mode(mode);
  }
  wheel_->set_context(&app_.bild, &app_.orben,
                      chart::selected_bodies(app_.programm.body_switches()));
  wheel_->set_user_name(app_.programm.benutzer_name);
  const document::LocalTime jetzt = app_.jetzt();
  wheel_->set_clock(app_.hauptfenster() != nullptr && app_.hauptfenster()->uhr_laeuft(), jetzt.hour,
                    jetzt.minute);
  wheel_->set_panel(panel);
}

void ChartView::redraw() {
  update();
  // The wheel and the data page are children of their own: they need their own pass.
  if (wheel_ != nullptr) wheel_->update();
  if (daten_ != nullptr) daten_->widget()->update();
  if (liste_ != nullptr) liste_->widget()->update();
  if (deutung_ != nullptr) deutung_->widget()->update();
}

void ChartView::prepare_print() {
  hand_over();
}

// The fields are handed over first, so the command acts on the charts and panel set now. After a
// success the wheel's panel is copied back, since a panel command changes it.
bool ChartView::command(Command id) {
  if (wheel_ == nullptr) return false;
  hand_over();
  if (!wheel_->command(number(id))) return false;
  panel = wheel_->panel();
  return true;
}

bool ChartView::checked(Command id) const {
  // The panel from the field: the wheel takes it over only at its next pass.
  if (wheel_ == nullptr) return false;
  // A panel of -1 matches no command id.
  return wheel_->filter().checked(number(id)) ||
         (panel >= 0 && views::panel_command_id(panel) == number(id));
}

const chart::horoskop* ChartView::a() const {
  // Both a() and b() come from the wheel's own choice of drawn charts for the mode, so the data
  // view shows the same pair the wheel would draw.
  return views::CTarvicView::drawn(mode, first, second).a;
}

const chart::horoskop* ChartView::b() const {
  return views::CTarvicView::drawn(mode, first, second).b;
}

}  // namespace shell
