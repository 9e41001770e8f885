// One full paint of two charts inside each other with aspect lines at 1600 x 1200 pixels.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "analysis/orbs.h"
#include "analysis/scratch.h"
#include "astro/angles.h"
#include "chart/horoskop.h"
#include "views/geometry/shipped_display.h"
#include "views/wheel_painter.h"

namespace {

chart::horoskop sample(double shift) {
  chart::horoskop h;
  h.calc_typ = 0;
  h.calc_done = 1;
  h.haus_ok = 1;
  h.hausflg = 0;
  h.Bezeichnung = "Radix ";
  h.daten.Name = "Beispiel";
  h.daten.Datum = "15.05.1970 ";
  for (std::size_t k = 0; k < 25; ++k) h.lon[k] = astro::norm360(shift + 37.3 * double(k) * 1.7);
  for (std::size_t k = 1; k <= 12; ++k) h.haus[k] = astro::norm360(shift + 28.0 * double(k));
  h.lon[23] = h.haus[1];
  h.lon[24] = h.haus[10];
  return h;
}

void BM_WheelInsideWithAspects(benchmark::State& state) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int argc = 1;
  char name[] = "bench_wheel";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  const chart::horoskop A = sample(10.0);
  const chart::horoskop B = sample(47.0);
  std::vector<int> selected;
  for (int b = 0; b < 16; ++b) selected.push_back(b);
  selected.push_back(23);
  selected.push_back(24);
  const storage::bildschirm_para bp = views::shipped_bildschirm_para();
  const analysis::orb_tables_t orbs = analysis::shipped_orb_tables();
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
    scene.aspects = &aspects;
    views::WheelPainter wp(scene, scratch);
    benchmark::DoNotOptimize(wp.paint(p, QRectF(0, 0, 1600, 1200), 96, 96));
  }
}
BENCHMARK(BM_WheelInsideWithAspects)->Unit(benchmark::kMillisecond);

}  // namespace
