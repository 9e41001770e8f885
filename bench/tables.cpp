// The largest data table: the aspect grid of two charts with all bodies at 1600 x 1200 pixels,
// computed, laid out and painted as the view does on every paint.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <vector>

#include "analysis/orbs.h"
#include "chart/example_chart.h"
#include "chart/horoskop.h"
#include "settings/shipped_settings.h"
#include "views/table_painter.h"

namespace {

void BM_AspectGridOfTwoCharts(benchmark::State& state) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int argc = 1;
  char name[] = "bench_tables";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  const chart::horoskop A = chart::example_chart_turned(10.0);
  const chart::horoskop B = chart::example_chart_turned(47.0);
  const std::vector<int> selected = chart::selected_bodies(chart::BodySwitches{});
  const storage::bildschirm_para bp = storage::shipped_display();
  const analysis::orb_tables_t orbs = storage::shipped_orb_tables();
  const analysis::AnalysisParams params;
  views::TableInput in;
  in.A = &A;
  in.B = &B;
  in.selected = selected;
  in.params = &params;
  in.orbs = &orbs;
  views::TablePainter painter(bp, false);  // the view keeps its glyph outlines between paints
  QImage img(1600, 1200, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    img.fill(Qt::white);
    QPainter p(&img);
    views::paint_table_view(p, painter, in, 3, 1600, 1200, 96, 1);
  }
}
BENCHMARK(BM_AspectGridOfTwoCharts)->Unit(benchmark::kMillisecond);

}  // namespace
