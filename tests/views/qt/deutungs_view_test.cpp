// The interpretation view on the offscreen platform: the lines of the file, the two fonts by
// line length, wrapping at the page width, the gap of an empty line, scrolling and reloading.
#include "views/deutungs_view.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

namespace {

const QString kLang = QStringLiteral(
    "Die Sonne im Zeichen Löwe gibt dem Wesen Wärme, Großzügigkeit und den Wunsch, gesehen zu "
    "werden; sie strahlt in alles hinein, was dieser Mensch mit ganzem Herzen anfängt.");

void write(const QString& path, const QByteArray& bytes) {
  std::ofstream(path.toStdString(), std::ios::binary) << bytes.toStdString();
}

// Rows of the image that hold a dark pixel.
int dark_rows(const QImage& img, int from, int to) {
  int n = 0;
  for (int y = from; y < std::min(to, img.height()); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qGray(img.pixel(x, y)) < 128) {
        ++n;
        break;
      }
  return n;
}

}  // namespace

class DeutungsViewTest : public QObject {
  Q_OBJECT
 private slots:
  void lines_trimmed_and_cut() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("deut.rtf"));
    write(file, "  Sonne im Löwen  \r\n\n" + kLang.toUtf8() + "\n" + QByteArray(2500, 'x') + "\n");
    views::DeutungsView v;
    v.set_file(file.toStdString());
    QCOMPARE(v.lines().size(), 4);
    QCOMPARE(v.lines()[0], QStringLiteral("Sonne im Löwen"));
    QCOMPARE(v.lines()[1], QString());
    QCOMPARE(v.lines()[2], kLang);
    QCOMPARE(v.lines()[3].size(), views::DeutungsView::kMaxZeile);
  }

  void heading_font_wrap_and_gap() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("deut.rtf"));
    views::DeutungsView v;
    const auto gross = v.font_gross(), klein = v.font_klein();
    QVERIFY(gross && klein);
    QCOMPARE(gross->pointSize(), 12);
    QCOMPARE(klein->pointSize(), 10);
    auto height = [](const QFont& f, const QString& t) {
      return QFontMetrics(f).boundingRect(QRect(0, 0, 2000, 1000), Qt::TextWordWrap, t).height();
    };
    const int h_gross = height(*gross, QString(34, 'a'));
    const int h_klein = height(*klein, QString(35, 'a'));
    QVERIFY(h_gross > h_klein);

    // 34 characters: the larger font; 35: the smaller one.
    write(file, QByteArray(34, 'a') + "\n");
    v.set_file(file.toStdString());
    QCOMPARE(v.layout(nullptr, 2000), h_gross);
    write(file, QByteArray(35, 'a') + "\n");
    v.reload();
    QCOMPARE(v.layout(nullptr, 2000), h_klein);
    // An empty line is 10 pixels.
    write(file, "Sonne\n\n\nMond\n");
    v.reload();
    QCOMPARE(v.layout(nullptr, 2000), height(*gross, "Sonne") + height(*gross, "Mond") + 20);
    // A long line wraps at the page width, never narrower than 320 pixels.
    write(file, kLang.toUtf8() + "\n");
    v.reload();
    const int narrow = v.layout(nullptr, 320);
    QVERIFY(narrow >= 3 * h_klein);
    QCOMPARE(v.layout(nullptr, 100), narrow);
    QVERIFY(v.layout(nullptr, 1200) < narrow);
  }

  void draws_scrolls_and_reloads() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("deut.rtf"));
    QByteArray text = "Sonne im Löwen\n\n";
    for (int i = 0; i < 30; ++i) text += kLang.toUtf8() + "\n\n";
    write(file, text);
    views::DeutungsView v;
    v.resize(400, 300);
    v.set_file(file.toStdString());
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QVERIFY(v.verticalScrollBar()->maximum() > 0);
    QVERIFY(v.widget()->height() > 1000);
    const QImage top = v.widget()->grab().toImage();
    QVERIFY(dark_rows(top, 0, 30) > 5);  // the heading is drawn

    // The next click writes another text: the view shows it from the top.
    v.verticalScrollBar()->setValue(200);
    write(file, "Mond\n");
    v.reload();
    QCOMPARE(v.lines(), QStringList{QStringLiteral("Mond")});
    QCOMPARE(v.verticalScrollBar()->value(), 0);
    QCOMPARE(v.verticalScrollBar()->maximum(), 0);
    // A missing file shows nothing.
    QFile::remove(file);
    v.reload();
    QVERIFY(v.lines().isEmpty());
    QCOMPARE(dark_rows(v.widget()->grab().toImage(), 0, 300), 0);
  }
};

QTEST_MAIN(DeutungsViewTest)
#include "deutungs_view_test.moc"
