/*
 * Reads a plain text file into lines and lays them out on a page widget inside a scroll area. The
 * same layout loop serves both measuring (no painter) and drawing (with a painter), so the page
 * height set by fit_page matches what paint_page draws. reload is the entry point after each
 * change of the file: it rereads, resizes the page, scrolls to the top and repaints. When no font
 * can be made, paint_page draws nothing and emits font_error only on the first such paint.
 */
#include "views/deutungs_view.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>

namespace views {

// The page: it paints what its view lays out.
class DeutungsSeite : public QWidget {
 public:
  explicit DeutungsSeite(DeutungsView& view) : view_(view) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    view_.paint_page(p);
  }

 private:
  DeutungsView& view_;
};

namespace {

// At most 4 MiB (4 << 20 bytes) of the file are read; the rest is ignored.
constexpr qint64 kMaxDatei = 4 << 20;

// Prefers one of two named families, else the family of the system's general font with a sans
// serif hint; empty only when the font database lists no family at all.
std::optional<QFont> sans(int points) {
  const QStringList families = QFontDatabase::families();
  if (families.isEmpty()) return std::nullopt;
  for (const char* name : {"DejaVu Sans", "Liberation Sans"}) {
    if (families.contains(QLatin1String(name))) return QFont(QLatin1String(name), points);
  }
  QFont f(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(), points);
  f.setStyleHint(QFont::SansSerif);
  return f;
}

}  // namespace

DeutungsView::DeutungsView(QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("deutungsview"));
  setWidget(new DeutungsSeite(*this));
  setWidgetResizable(false);
  setBackgroundRole(QPalette::Base);
}

void DeutungsView::set_file(const std::filesystem::path& path) {
  path_ = path;
  reload();
}

void DeutungsView::reload() {
  lines_.clear();
  QFile f(QString::fromStdString(path_.string()));
  if (!path_.empty() && f.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = f.read(kMaxDatei);
    for (QByteArray line : bytes.split('\n')) {
      // Files with CR LF line ends lose the CR here.
      if (line.endsWith('\r')) line.chop(1);
      // Each line is cut to kMaxZeile characters before surrounding white space is trimmed.
      lines_ << QString::fromUtf8(line).left(kMaxZeile).trimmed();
    }
    // The line end of the last line makes no line of its own.
    if (!lines_.isEmpty() && bytes.endsWith('\n')) lines_.removeLast();
  }
  fit_page();
  // Every reload starts at the top of the text.
  verticalScrollBar()->setValue(0);
  widget()->update();
}

std::optional<QFont> DeutungsView::font_gross() const {
  return sans(12);
}

std::optional<QFont> DeutungsView::font_klein() const {
  return sans(10);
}

int DeutungsView::layout(QPainter* p, int width) const {
  const auto gross = font_gross();
  const auto klein = font_klein();
  if (!gross || !klein) return 0;
  // A width below kMinBreite counts as kMinBreite; the text runs from kRand to kRand before the
  // right edge, so width 400 gives a text width of 390.
  const int right = std::max(width, kMinBreite) - kRand;
  const int w = std::max(1, right - kRand);
  // Metrics of the painter's device when drawing, so wrapping on a printer or screen uses that
  // device's resolution.
  const QFontMetrics fm_gross(*gross, p != nullptr ? p->device() : nullptr);
  const QFontMetrics fm_klein(*klein, p != nullptr ? p->device() : nullptr);
  int top = 0;
  for (const QString& line : lines_) {
    if (line.isEmpty()) {
      top += kLeerzeile;
      continue;
    }
    // Fewer than kKurzeZeile characters: the line is set in the larger font.
    const bool kurz = line.size() < kKurzeZeile;
    const QFontMetrics& fm = kurz ? fm_gross : fm_klein;
    // A tall box of 1 << 20 pixels lets the wrapped text take the height it needs; r.height() is
    // then the height of all wrapped rows.
    const QRect r = fm.boundingRect(QRect(kRand, top, w, 1 << 20), Qt::TextWordWrap, line);
    if (p != nullptr) {
      p->setFont(kurz ? *gross : *klein);
      p->drawText(QRect(kRand, top, w, r.height()), Qt::TextWordWrap, line);
    }
    top += r.height();
  }
  return top;
}

void DeutungsView::paint_page(QPainter& p) {
  // The fonts are checked on every paint, but the error signal goes out only once per view.
  if (!font_gross() || !font_klein()) {
    if (!font_error_sent_) {
      font_error_sent_ = true;
      emit font_error(QString::fromUtf8(kFontFehler));
    }
    return;
  }
  p.setPen(Qt::black);
  p.setBackgroundMode(Qt::TransparentMode);
  layout(&p, widget()->width());
}

void DeutungsView::fit_page() {
  const int width = std::max(viewport()->width(), kMinBreite);
  // The page is as tall as the text plus a bottom margin, but never shorter than the viewport.
  widget()->resize(width, std::max(layout(nullptr, width) + kRand, viewport()->height()));
}

void DeutungsView::resizeEvent(QResizeEvent* e) {
  QScrollArea::resizeEvent(e);
  // Resize events with an empty size leave the page as it is.
  if (e->size().width() > 0 && e->size().height() > 0) fit_page();
}

}  // namespace views
