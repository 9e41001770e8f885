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
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/orbs.h"
#include "analysis/scratch.h"
#include "base/file_io.h"
#include "cli/chart_build.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/installation.h"
#include "cli/parse.h"
#include "cli/text.h"
#include "storage/document.h"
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
// The group of the chart options in the help, which --doc excludes.
constexpr const char* kChartGroup = "Chart-Optionen";

// parse_whole already keeps the value inside [lo, hi], both of them ints, so the narrowing cast
// leaves it unchanged.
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
  // The file's size and readability are checked before the document reader sees it; a failure here
  // is exit 1.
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
    // n falls back to the document's current chart, whose zero-based index becomes one-based, and
    // else to 1; e.g. without --first and with a current first chart at index 2, n is 3.
    int n = number ? *number : (current ? static_cast<int>(*current) + 1 : 1);
    // A number out of range is a usage error (exit 2); a chart that was never calculated is a data
    // error (exit 1).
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
  // Default body switches, not the installation's settings, choose the bodies and the slots of
  // both charts.
  const chart::BodySwitches switches;
  out.selected = chart::selected_bodies(switches);
  if (const int rc = pick(first, dok->erstes_aktuelles(), "--first", out.first)) return rc;
  out.first.assign_slots(out.selected, switches);
  // A second chart is loaded when the mode needs two wheels or when --second is given, even in
  // single mode.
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
  // Fewer than four characters cannot hold a dot and three letters; e.g. "Rad.PNG" lowers to
  // ".png" and gives Png.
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

// Number options are kept as text so that render can give its own range messages; panel, size,
// first and second are read only if sub.count shows they were given.
struct RenderOptions {
  ChartOptions chart;
  std::string mode = "single";
  std::string out;
  std::string panel_text, size_text, first_text, second_text;
  bool landscape = false;
  bool bw = false;
  std::string doc;
};

// Checks every option before anything is drawn: usage errors return 2, failures of reading,
// drawing or writing return 1, and success returns 0.
int render(RenderOptions& o, const CLI::App& sub, const SecondChartArgs& second_args) {
  const std::string& mode = o.mode;
  const std::string& out = o.out;
  const std::string& doc = o.doc;
  const bool landscape = o.landscape;
  const bool bw = o.bw;
  // Without --panel the panel is -1, and without --size the picture is 1600x1200; the PDF page
  // uses neither size.
  int panel = -1;
  int width = 1600, height = 1200;
  if (sub.count("--panel")) {
    const auto p = read_number(o.panel_text, -1, 7);
    if (!p) {
      std::fprintf(stderr, "render: --panel '%s': eine Zahl von -1 bis 7\n",
                   valid_utf8(o.panel_text).c_str());
      return 2;
    }
    panel = *p;
  }
  if (sub.count("--size")) {
    const auto size = parse_size(o.size_text, 50, kMaxPixels);
    if (!size) {
      std::fputs("render: --size BxH mit 50..20000 Pixeln\n", stderr);
      return 2;
    }
    width = size->first;
    height = size->second;
  }
  std::optional<int> first, second;
  // A bad --first or --second is only recorded here and is reported after the usage and format
  // checks.
  bool bad_number = false;
  if (sub.count("--first")) {
    first = read_number(o.first_text, 1, 1000);
    bad_number |= !first;
  }
  if (sub.count("--second")) {
    second = read_number(o.second_text, 1, 1000);
    bad_number |= !second;
  }
  // The chart options given, in the order typed; unknown arguments count among them.
  std::vector<std::string> chart_args;
  // Each chart option counts once, however often it was given, so the --doc message names the
  // first one typed.
  for (const CLI::Option* opt : sub.parse_order()) {
    const std::string name = opt->get_name();
    if (opt->get_group() == kChartGroup &&
        std::find(chart_args.begin(), chart_args.end(), name) == chart_args.end())
      chart_args.push_back(name);
  }
  for (const std::string& extra : sub.remaining()) chart_args.push_back(extra);
  // A missing --out or an unknown mode prints the whole usage and exits 2.
  if (out.empty() ||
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
    // mode != "single" asks for a second chart, so inside, side and reversed load the document's
    // current second chart even without --second.
    if (const int rc = charts_from_document(doc, first, second, mode != "single", charts))
      return rc;
  } else {
    // Leftover arguments are checked against the chart options before the charts are built.
    if (const auto err = check_chart_options(sub.remaining(), o.chart)) {
      std::fprintf(stderr, "render: %s\n", valid_utf8(*err).c_str());
      return 2;
    }
    if (const int rc = build_charts(o.chart, second_args, charts, "render")) return rc;
  }
  // Missing ephemeris data is only reported; the wheel is still drawn.
  if (!charts.missing.empty())
    std::fprintf(stderr, "render: Ephemeriden-Daten fehlen für %s\n", charts.missing.c_str());
  if (mode != "single" && !charts.with) {
    std::fputs("render: --mode inside|side|reversed braucht ein zweites Horoskop (--with)\n",
               stderr);
    return 2;
  }

  // The offscreen platform lets Qt start without a display; a platform the user set is kept. The
  // variable has to be set before QGuiApplication is constructed.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qargc = 1;
  char name[] = "tarvic-cli";
  char* qargv[] = {name, nullptr};
  QGuiApplication app(qargc, qargv);

  // What the desktop program of this installation shows.
  const storage::bildschirm_para& bp = display_settings();
  const analysis::orb_tables_t& orbs = orb_tables();
  analysis::Scratch scratch;
  views::WheelScene scene;
  // single shows the first chart as both A and B; inside and side put the second chart in B;
  // reversed swaps them, with the second chart as A.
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
    // The page rectangle below is taken from the writer's width and height in its device units at
    // this resolution.
    pdf.setResolution(300);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    pdf.setTitle(QStringLiteral("Horoskop"));
    pdf.setCreator(QStringLiteral("Vireon Tarvic"));
    QPainter p(&pdf);
    scene.printing = true;
    const QRectF page(0, 0, pdf.width(), pdf.height());
    // shrink is 0.025, so each side moves in by 2.5% and the wheel gets 95% of the page in each
    // direction; e.g. a width of 2000 units becomes 1900.
    const double shrink = (100.0 - 95.0) / 200.0;  // "BildGrosse" 95
    const QRectF area = page.adjusted(page.width() * shrink, page.height() * shrink,
                                      -page.width() * shrink, -page.height() * shrink);
    views::WheelPainter wp(scene, scratch);
    drawn = wp.paint(p, area, pdf.logicalDpiX(), pdf.logicalDpiY()).drawn;
    // end() reports whether the PDF was finished; together with drawn, it decides whether the file
    // is written.
    encoded = p.end();
  } else if (format == OutputFormat::Svg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(width, height));
    svg.setViewBox(QRect(0, 0, width, height));
    svg.setResolution(96);
    svg.setTitle(QStringLiteral("Horoskop"));
    QPainter p(&svg);
    // The white fill gives the SVG the same white ground that the PNG gets from img.fill.
    p.fillRect(QRectF(0, 0, width, height), Qt::white);
    views::WheelPainter wp(scene, scratch);
    drawn = wp.paint(p, QRectF(0, 0, width, height), 96, 96).drawn;
    encoded = p.end();
  } else {
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    // A null image means Qt got no memory for width x height pixels; e.g. 20000x20000 at four
    // bytes per pixel needs 1.6 GB.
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
  // An empty buffer also counts as a failure, so nothing is written when a painter reports success
  // but produces no bytes.
  if (!drawn || !encoded || bytes.isEmpty()) {
    std::fprintf(stderr, "render: das Bild für %s ließ sich nicht erzeugen\n",
                 valid_utf8(out).c_str());
    return 1;
  }
  std::string error;
  // A file at --out is touched only here, after drawing and encoding have succeeded.
  if (!base::write_output_file(
          out, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
          error)) {
    std::fprintf(stderr, "render: %s\n", valid_utf8(error).c_str());
    return 1;
  }
  return 0;
}

}  // namespace

// Registers the subcommand; render runs only from the callback, after CLI11 has filled
// RenderOptions.
void add_render(CLI::App& app, int& status, const SecondChartArgs& second_args) {
  auto o = std::make_shared<RenderOptions>();
  CLI::App* sub = add_command(app, "render", "das Horoskop-Rad als Bild oder Druckseite");
  // Every option on sub at this point except help, which means the chart options, goes into
  // kChartGroup. Options added below stay outside the group, which is how render tells chart
  // options from its own.
  add_chart_options(*sub, o->chart);
  for (CLI::Option* opt : sub->get_options()) {
    if (opt != sub->get_help_ptr()) opt->group(kChartGroup);
  }
  sub->add_option("--doc", o->doc, "die Horoskope eines Dokuments statt der Chart-Optionen")
      ->type_name("DATEI.tvc");
  sub->add_option("--first", o->first_text, "Nummer des ersten Horoskops im Dokument ab 1")
      ->type_name("N");
  sub->add_option("--second", o->second_text, "Nummer des zweiten Horoskops im Dokument ab 1")
      ->type_name("M");
  sub->add_option("--mode", o->mode, "ein Rad, innen, nebeneinander oder vertauscht")
      ->type_name("single|inside|side|reversed");
  sub->add_option("--panel", o->panel_text, "Tabelle neben dem Rad")->type_name("-1..7");
  sub->add_option("--size", o->size_text, "Bildgröße in Pixeln (Vorgabe 1600x1200)")
      ->type_name("BxH");
  sub->add_flag("--landscape", o->landscape, "PDF im Querformat");
  sub->add_flag("--bw", o->bw, "schwarz-weiß");
  sub->add_option("--out", o->out, "PNG, SVG oder PDF (eine A4-Druckseite)")
      ->type_name("DATEI.png|.svg|.pdf");
  sub->footer("--with CHART-OPTIONEN (am Ende): ein zweites Horoskop, dieselben Angaben");
  // second_args is captured by reference and must outlive the parse that runs this callback.
  sub->callback([sub, o, &status, &second_args] { status = render(*o, *sub, second_args); });
}

}  // namespace cli
