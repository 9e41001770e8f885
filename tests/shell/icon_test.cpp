// The window icon compiled into the program: the SVG renders at the sizes a desktop asks for,
// a round wheel (painted centre, transparent corners), not a blank or missing icon.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QtTest>

class IconTest : public QObject {
  Q_OBJECT
 private slots:
  void renders_at_desktop_sizes() {
    const QIcon icon(QStringLiteral(":/icons/tarvic.svg"));
    QVERIFY(!icon.isNull());
    for (int size : {16, 48, 256}) {
      const QImage img = icon.pixmap(size, size).toImage();
      QCOMPARE(img.width(), size);
      QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
      QCOMPARE(qAlpha(img.pixel(size - 1, size - 1)), 0);
      QCOMPARE(qAlpha(img.pixel(size / 2, size / 2)), 255);
    }
  }
};

QTEST_MAIN(IconTest)
#include "icon_test.moc"
