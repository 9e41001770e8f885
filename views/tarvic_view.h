// The wheel view: the current chart pair drawn as a wheel, with the aspect filter, the side
// panel, and hover and click over the body symbols.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/orbs.h"
#include "analysis/params.h"
#include "analysis/scratch.h"
#include "chart/horoskop.h"
#include "settings/bildschirm_para.h"
#include "views/geometry/aspect_lines.h"
#include "views/symbol_book.h"
#include "views/wheel_painter.h"

namespace views {

// What the selection bar shows of the symbol under the pointer: the body's glyph and its
// position as the positions panel writes it (degrees, sign glyph, minutes and seconds), or a
// text alone (the wheel centre). Nothing when index < 0.
struct HoverInfo {
  int chart = -1;  // 0 = A, 1 = B
  int index = -1;  // 0..24 a body or the Asc/MC label, 25 the centre
  std::uint8_t glyph = 0;
  int glyph_set = 0;
  QColor colour;
  int sign = -1;  // -1: text alone
  int sign_set = 0;
  QColor sign_colour;
  QString degrees;  // before the sign glyph
  QString rest;     // after it
  QString text;     // the centre's text
  bool empty() const { return index < 0; }
};

// A click on a symbol of a birth chart, the topic of a single-topic interpretation.
struct SymbolTopic {
  const chart::horoskop* chart = nullptr;
  int topic = -1;  // 0..24 a body or the Asc/MC label, 25 the centre
  int sign = -1;   // 0..11 of the body; -1 for the centre
  int house = 0;   // 1..12 of the body in its chart's houses; 0 without houses or for the centre
};

class CTarvicView : public QWidget {
  Q_OBJECT
 public:
  // First, Second: that chart alone; Inside: first inside, second outside; Side: both wheels
  // side by side; Reversed: second inside, first outside. The order of the chart-mode menu.
  enum class Mode { First, Second, Inside, Side, Reversed };

  struct DrawnCharts {
    const chart::horoskop* a = nullptr;  // inside, or the left wheel
    const chart::horoskop* b = nullptr;  // outside, or the right wheel; a for one chart
  };
  static DrawnCharts drawn(Mode m, const chart::horoskop* first, const chart::horoskop* second);

  explicit CTarvicView(QWidget* parent = nullptr);

  void set_charts(const chart::horoskop* first, const chart::horoskop* second);
  void set_mode(Mode m);
  Mode mode() const { return mode_; }
  // Display settings, orb tables and the drawn bodies; the pointers must outlive the view.
  void set_context(const storage::bildschirm_para* bp, const analysis::orb_tables_t* orbs,
                   std::vector<int> selected);
  void set_params(const analysis::AnalysisParams& params) { params_ = params; }
  void set_user_name(std::string name) { user_name_ = std::move(name); }
  // The small clock while the event clock runs, at the application's present clock time.
  void set_clock(bool running, int hour, int minute);
  bool clock_shown() const { return clock_; }

  int panel() const { return panel_; }
  void set_panel(int choice);
  const AspectFilter& filter() const { return filter_; }

  // The view's menu commands: the aspect filter and the side panels. False for other ids.
  bool command(int id);
  // Check mark of a filter or panel command.
  bool checked(int id) const;
  static bool is_view_command(int id);

  // The charts drawn inside (A) and outside (B); equal for one chart.
  const chart::horoskop* a() const;
  const chart::horoskop* b() const;
  const PaintResult& last_paint() const { return last_; }
  // What the view draws, for printing: charts, settings, filter, panel, user name. Its body
  // list refers to the view's own.
  WheelScene scene() const;

  struct Hit {
    int chart = -1;  // 0 = A, 1 = B
    int index = -1;  // 0..24 a body or the Asc/MC label, 25 the centre
  };
  // The symbol under p (widget coordinates) in the last screen pass: A first, B only when
  // the charts differ.
  Hit hit_at(QPointF p) const;
  // Name and position of a hit, "Das Horoskop" for the centre; empty for none.
  QString hit_text(Hit h) const;
  // Glyph and position of a hit for the selection bar.
  HoverInfo hover_info(Hit h) const;
  // The interpretation topic of a hit; no chart unless it is a symbol of a birth chart.
  SymbolTopic topic_of(Hit h) const;

 signals:
  // The text for the status line; empty when the pointer left all symbols.
  void status_text(const QString& text);
  // The glyph and position for the selection bar; empty when the pointer left all symbols.
  void hover_changed(const views::HoverInfo& info);
  // Left click on a symbol (chart 0 = A, 1 = B).
  void symbol_clicked(int chart, int index);
  // Left click on a symbol of a birth chart: the single-topic interpretation connects here.
  void topic_clicked(const views::SymbolTopic& topic);
  // The panel choice changed (by command or because one chart turned 5..7 into 1..3).
  void panel_changed(int choice);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  void hover(QPointF p);

  const chart::horoskop* first_ = nullptr;
  const chart::horoskop* second_ = nullptr;
  Mode mode_ = Mode::First;
  const storage::bildschirm_para* bp_ = nullptr;
  const analysis::orb_tables_t* orbs_ = nullptr;
  std::vector<int> selected_;
  analysis::AnalysisParams params_;
  std::string user_name_;
  int panel_ = -1;
  AspectFilter filter_;
  analysis::Scratch scratch_;
  SymbolBook book_;
  PaintResult last_;
  Hit hovered_;
  bool clock_ = false;
  int clock_hour_ = 0, clock_minute_ = 0;
};

}  // namespace views

Q_DECLARE_METATYPE(views::HoverInfo)
Q_DECLARE_METATYPE(views::SymbolTopic)
