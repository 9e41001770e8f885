// One full paint of two charts inside each other with aspect lines at 1600 x 1200 pixels.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "analysis/orbs.h"
#include "analysis/scratch.h"
#include "astro/angles.h"
#include "chart/example_chart.h"
#include "chart/horoskop.h"
#include "settings/shipped_settings.h"
#include "views/wheel_painter.h"

namespace {

void BM_WheelInsideWithAspects(benchmark::State& state) {
  // The platform variable must be set before QGuiApplication is constructed, so that the paint
  // runs without a display. A value that is already set is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int argc = 1;
  char name[] = "bench_wheel";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  const chart::horoskop A = chart::example_chart_turned(10.0);
  const chart::horoskop B = chart::example_chart_turned(47.0);
  std::vector<int> selected;
  // The selection is codes 0 to 15 plus 23 and 24, 18 bodies in all.
  for (int b = 0; b < 16; ++b) selected.push_back(b);
  selected.push_back(23);
  selected.push_back(24);
  const storage::bildschirm_para bp = storage::shipped_display();
  const analysis::orb_tables_t orbs = storage::shipped_orb_tables();
  // The scratch space and symbol book are created once and reused by every paint.
  analysis::Scratch scratch;
  views::SymbolBook book;  // the view keeps its glyph outlines between paints
  views::WheelScene scene;
  scene.A = &A;
  scene.B = &B;
  scene.selected = selected;
  scene.bp = &bp;
  scene.orbs = &orbs;
  scene.book = &book;
  QImage img(1600, 1200, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    img.fill(Qt::white);
    QPainter p(&img);
    // The view finds the aspects before each paint.
    const views::SceneAspects aspects = views::find_aspects(scene);
    // scene.aspects points to a local that ends with each iteration. It is set again before the
    // painter is built from the scene, so the painter never sees the previous iteration's aspects.
    scene.aspects = &aspects;
    views::WheelPainter wp(scene, scratch);
    benchmark::DoNotOptimize(wp.paint(p, QRectF(0, 0, 1600, 1200), 96, 96));
  }
}
BENCHMARK(BM_WheelInsideWithAspects)->Unit(benchmark::kMillisecond);

}  // namespace
