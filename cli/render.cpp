// tarvic-cli render: the chart wheel drawn headless into a PNG, SVG or PDF file.
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "analysis/orbs.h"
#include "analysis/scratch.h"
#include "base/file_io.h"
#include "cli/chart_build.h"
#include "cli/commands.h"
#include "cli/parse.h"
#include "cli/text.h"
#include "storage/document.h"
#include "views/geometry/shipped_display.h"
#include "views/wheel_painter.h"

namespace cli {
namespace {

void render_usage() {
  std::fputs(
      "Aufruf: tarvic-cli render CHART-OPTIONEN [--with CHART-OPTIONEN]\n"
      "        tarvic-cli render --doc DATEI.tvc [--first N] [--second M]\n"
      "          [--mode single|inside|side|reversed] [--panel -1..7] [--size BxH]\n"
      "          [--landscape] [--bw] --out DATEI.png|.svg|.pdf\n"
      "        CHART-OPTIONEN wie bei tarvic-cli chart; PDF ist eine Druckseite (A4).\n"
      "        N, M: Nummer des Horoskops im Dokument ab 1 (Vorgabe: die aktuellen Horoskope).\n",
      stderr);
}

// A whole number in [lo, hi], or nothing.
std::optional<int> read_number(const std::string& text, int lo, int hi) {
  const auto v = parse_whole(text, lo, hi);
  if (!v) return std::nullopt;
  return static_cast<int>(*v);
}

// A document is at most a few megabytes; nothing larger is handed to the reader.
constexpr std::size_t kMaxDocument = 64u << 20;

// The charts of a document: N and M count from 1 in the document's chart list; without them
// the document's current charts. 0, or the exit code after the message.
int charts_from_document(const std::string& path, std::optional<int> first,
                         std::optional<int> second, bool two, BuiltCharts& out) {
  std::string error;
  if (!base::check_input_file(path, kMaxDocument, error)) {
    std::fprintf(stderr, "render: %s\n", valid_utf8(error).c_str());
    return 1;
  }
  const auto dok = storage::dokument_oeffnen(path, &error);
  if (!dok) {
    std::fprintf(stderr, "render: %s lässt sich nicht lesen: %s\n", valid_utf8(path).c_str(),
                 valid_utf8(error).c_str());
    return 1;
  }
  const int count = static_cast<int>(dok->horoskope.size());
  if (count == 0) {
    std::fprintf(stderr, "render: %s enthält kein Horoskop\n", valid_utf8(path).c_str());
    return 1;
  }
  auto pick = [&](std::optional<int> number, std::optional<std::size_t> current, const char* opt,
                  chart::horoskop& h) {
    int n = number ? *number : (current ? static_cast<int>(*current) + 1 : 1);
    if (n < 1 || n > count) {
      std::fprintf(stderr, "render: %s %d, das Dokument hat %d Horoskope\n", opt, n, count);
      return 2;
    }
    h = dok->horoskope[static_cast<std::size_t>(n - 1)];
    if (h.calc_done == 0) {
      std::fprintf(stderr, "render: Horoskop %d des Dokuments ist nicht berechnet\n", n);
      return 1;
    }
    return 0;
  };
  const chart::BodySwitches switches;
  out.selected = chart::selected_bodies(switches);
  if (const int rc = pick(first, dok->erstes_aktuelles(), "--first", out.first)) return rc;
  out.first.assign_slots(out.selected, switches);
  if (two || second) {
    if (const int rc = pick(second, dok->zweites_aktuelles(), "--second", out.second)) return rc;
    out.second.assign_slots(out.selected, switches);
    out.with = true;
  }
  return 0;
}

constexpr int kMaxPixels = 20000;

enum class OutputFormat { Png, Svg, Pdf };

// The format by the file's extension, in any case.
std::optional<OutputFormat> output_format(const std::string& path) {
  if (path.size() < 4) return std::nullopt;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (ext == ".png") return OutputFormat::Png;
  if (ext == ".svg") return OutputFormat::Svg;
  if (ext == ".pdf") return OutputFormat::Pdf;
  return std::nullopt;
}

}  // namespace

int cmd_render(const std::vector<std::string>& args) {
  std::string mode = "single";
  std::string out;
  int panel = -1;
  int width = 1600, height = 1200;
  bool landscape = false;
  bool bw = false;
  std::vector<std::string> chart_args;
  std::string doc;
  std::optional<int> first, second;
  bool bad_number = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if ((a == "--mode" || a == "--panel" || a == "--size" || a == "--out" || a == "--doc" ||
         a == "--first" || a == "--second") &&
        !has_value) {
      std::fprintf(stderr, "render: zu %s fehlt der Wert\n", a.c_str());
      return 2;
    }
    if (a == "--mode" && has_value) {
      mode = args[++i];
    } else if (a == "--panel" && has_value) {
      const auto p = read_number(args[++i], -1, 7);
      if (!p) {
        std::fprintf(stderr, "render: --panel '%s': eine Zahl von -1 bis 7\n",
                     valid_utf8(args[i]).c_str());
        return 2;
      }
      panel = *p;
    } else if (a == "--size" && has_value) {
      const auto size = parse_size(args[++i], 50, kMaxPixels);
      if (!size) {
        std::fputs("render: --size BxH mit 50..20000 Pixeln\n", stderr);
        return 2;
      }
      width = size->first;
      height = size->second;
    } else if (a == "--out" && has_value) {
      out = args[++i];
    } else if (a == "--doc" && has_value) {
      doc = args[++i];
    } else if ((a == "--first" || a == "--second") && has_value) {
      const auto n = read_number(args[++i], 1, 1000);
      if (!n) bad_number = true;
      (a == "--first" ? first : second) = n;
    } else if (a == "--landscape") {
      landscape = true;
    } else if (a == "--bw") {
      bw = true;
    } else {
      chart_args.push_back(a);
    }
  }
  if (out.empty() || panel < -1 || panel > 7 ||
      (mode != "single" && mode != "inside" && mode != "side" && mode != "reversed")) {
    render_usage();
    return 2;
  }
  const auto format = output_format(out);
  if (!format) {
    std::fputs("render: --out braucht die Endung .png, .svg oder .pdf\n", stderr);
    return 2;
  }
  if (bad_number) {
    std::fputs("render: --first und --second brauchen eine Nummer ab 1\n", stderr);
    return 2;
  }
  if (doc.empty() && (first || second)) {
    std::fputs("render: --first und --second gelten nur mit --doc\n", stderr);
    return 2;
  }
  if (!doc.empty() && !chart_args.empty()) {
    std::fprintf(stderr, "render: --doc schließt Chart-Optionen aus (%s)\n",
                 chart_args.front().c_str());
    return 2;
  }
  BuiltCharts charts;
  if (!doc.empty()) {
    if (const int rc = charts_from_document(doc, first, second, mode != "single", charts))
      return rc;
  } else if (const int rc = build_charts(chart_args, charts, "render")) {
    return rc;
  }
  if (!charts.missing.empty())
    std::fprintf(stderr, "render: Ephemeriden-Daten fehlen für %s\n", charts.missing.c_str());
  if (mode != "single" && !charts.with) {
    std::fputs("render: --mode inside|side|reversed braucht ein zweites Horoskop (--with)\n",
               stderr);
    return 2;
  }

  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qargc = 1;
  char name[] = "tarvic-cli";
  char* qargv[] = {name, nullptr};
  QGuiApplication app(qargc, qargv);

  const storage::bildschirm_para bp = views::shipped_bildschirm_para();
  const analysis::orb_tables_t orbs = analysis::shipped_orb_tables();
  analysis::Scratch scratch;
  views::WheelScene scene;
  scene.A = &charts.first;
  scene.B = &charts.first;
  if (mode == "inside" || mode == "side") scene.B = &charts.second;
  if (mode == "reversed") {
    scene.A = &charts.second;
    scene.B = &charts.first;
  }
  scene.side_by_side = mode == "side";
  scene.selected = charts.selected;
  scene.bp = &bp;
  scene.orbs = &orbs;
  scene.panel = panel;
  scene.black_white = bw;
  scene.user_name = "Tarvic";

  // The picture is made in memory and written only when complete.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  bool drawn = true;
  bool encoded = true;
  // The printed page's scene differs only in its paper switches: the aspects are the same.
  const views::SceneAspects aspects = views::find_aspects(scene);
  scene.aspects = &aspects;
  if (format == OutputFormat::Pdf) {
    QPdfWriter pdf(&buffer);
    pdf.setResolution(300);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    pdf.setTitle(QStringLiteral("Horoskop"));
    pdf.setCreator(QStringLiteral("Vireon Tarvic"));
    QPainter p(&pdf);
    scene.printing = true;
    const QRectF page(0, 0, pdf.width(), pdf.height());
    const double shrink = (100.0 - 95.0) / 200.0;  // "BildGrosse" 95
    const QRectF area = page.adjusted(page.width() * shrink, page.height() * shrink,
                                      -page.width() * shrink, -page.height() * shrink);
    views::WheelPainter wp(scene, scratch);
    drawn = wp.paint(p, area, pdf.logicalDpiX(), pdf.logicalDpiY()).drawn;
    encoded = p.end();
  } else if (format == OutputFormat::Svg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(width, height));
    svg.setViewBox(QRect(0, 0, width, height));
    svg.setResolution(96);
    svg.setTitle(QStringLiteral("Horoskop"));
    QPainter p(&svg);
    p.fillRect(QRectF(0, 0, width, height), Qt::white);
    views::WheelPainter wp(scene, scratch);
    drawn = wp.paint(p, QRectF(0, 0, width, height), 96, 96).drawn;
    encoded = p.end();
  } else {
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull()) {
      std::fprintf(stderr, "render: für ein Bild von %d x %d Pixeln fehlt der Arbeitsspeicher\n",
                   width, height);
      return 1;
    }
    img.fill(Qt::white);
    {
      QPainter p(&img);
      views::WheelPainter wp(scene, scratch);
      drawn = wp.paint(p, QRectF(0, 0, width, height), 96, 96).drawn;
    }
    encoded = img.save(&buffer, "PNG");
  }
  buffer.close();
  if (!drawn || !encoded || bytes.isEmpty()) {
    std::fprintf(stderr, "render: das Bild für %s ließ sich nicht erzeugen\n",
                 valid_utf8(out).c_str());
    return 1;
  }
  std::string error;
  if (!base::write_output_file(
          out, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
          error)) {
    std::fprintf(stderr, "render: %s\n", valid_utf8(error).c_str());
    return 1;
  }
  return 0;
}

}  // namespace cli
