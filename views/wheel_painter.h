// Draws the chart wheel of one chart, two charts inside each other or side by side, with
// title blocks, side panels and, on paper, the print block, frames and footer.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "analysis/orbs.h"
#include "analysis/params.h"
#include "analysis/scratch.h"
#include "chart/horoskop.h"
#include "settings/bildschirm_para.h"
#include "views/geometry/aspect_lines.h"
#include "views/geometry/layout.h"
#include "views/geometry/wheel_aspects.h"
#include "views/symbol_book.h"

namespace views {

struct WheelScene {
  const chart::horoskop* A = nullptr;
  const chart::horoskop* B = nullptr;  // the same object for one chart
  bool side_by_side = false;
  std::span<const int> selected;
  const storage::bildschirm_para* bp = nullptr;
  const analysis::orb_tables_t* orbs = nullptr;
  analysis::AnalysisParams params;
  AspectFilter filter;
  int panel = -1;
  bool titles = true;  // the title blocks (a bare wheel for previews)
  // Paper
  bool printing = false;
  bool black_white = false;
  PrintSwitches print;
  bool name_copyright = true;
  std::string user_name;
  QString graphic_font = QStringLiteral("Arial");
  SymbolBook* book = nullptr;  // glyph outlines kept between passes; own ones when null
  // The aspects of each wheel, found by the caller (find_aspects); nothing is drawn without.
  const SceneAspects* aspects = nullptr;
};

// The aspects of the scene's wheels with its orb tables and rule; empty without charts.
SceneAspects find_aspects(const WheelScene& scene);

struct PaintResult {
  struct TitleLine {
    int part = 0;  // 0 the first (or only) wheel, 1 the right one side by side
    QRectF rect;   // where the text was drawn
    QString text;
  };
  int panel = -1;  // the choice after the pass (5..7 become 1..3 with one chart)
  std::array<QPointF, 26> places_a{};  // bodies by index, Asc/MC labels, centre at 25
  std::array<QPointF, 25> places_b{};
  double half_p = 0;              // half a planet band, for the hover test
  int aspect_lines = 0;           // aspect lines of the first wheel
  std::vector<TitleLine> titles;  // the title lines drawn, top to bottom
  std::vector<QRectF> wheels;     // each wheel's outer circle
  bool drawn = false;
};

class WheelPainter {
 public:
  WheelPainter(const WheelScene& scene, analysis::Scratch& scratch);
  // Draws into area (device units) at the given resolution.
  PaintResult paint(QPainter& p, const QRectF& area, double dpi_x, double dpi_y);

  // A symbol-font character drawn centred on c (device units), size = glyph height.
  void draw_symbol(QPainter& p, std::uint8_t code, QPointF c, double size, const QColor& colour,
                   int set, double rotate_deg = 0.0, bool baseline_on_point = false,
                   double width_factor = 1.0);
  static QFont symbol_font(int set, double size);
  static QFont text_font(const QString& face, double size);

 private:
  struct Part;
  void draw_wheel(QPainter& p, const Part& part, const chart::horoskop& A, const chart::horoskop& B,
                  bool concentric, PaintResult* store);
  void draw_title(QPainter& p, const Part& part, const chart::horoskop& A, const chart::horoskop& B,
                  bool concentric, PaintResult& res);
  void draw_panel(QPainter& p, const Part& part, const chart::horoskop& A, const chart::horoskop& B,
                  bool one_chart, int choice);
  void draw_positions(QPainter& p, const Part& part, const chart::horoskop& h, double x, double y,
                      bool cusps, double* right);
  void draw_elements(QPainter& p, const Part& part, const chart::horoskop& h, bool listing,
                     double x, double y, double right, double step);
  void draw_grid(QPainter& p, const Part& part, const chart::horoskop& A, const chart::horoskop& B,
                 double x0, double y0, double h, double c, bool labels, double* right);
  const WheelAspects& aspects_of(const Part& part) const;
  void draw_trees(QPainter& p, const Part& part, const chart::horoskop& A,
                  const chart::horoskop& B);
  void draw_print_block(QPainter& p, const Part& part, const chart::horoskop& A,
                        const chart::horoskop& B, bool concentric);
  void draw_frames(QPainter& p, const Part& part, double title_bottom);
  QColor colour(std::uint32_t rgb) const;
  double line_width() const;

  const WheelScene& s_;
  SymbolBook own_book_;
  SymbolBook* book_;
  analysis::Scratch& scratch_;
  double dpi_x_ = 96, dpi_y_ = 96;
  bool portrait_page_ = false;
};

}  // namespace views
