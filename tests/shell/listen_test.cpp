// The period lists in the program: "Liste - Übersicht" with its dialog opens the lists view
// with the list, stores the settings and profile values; a pick in the selection bar computes
// the list for the new chart; a chart that has gone is named; the print writes a PDF.
#include "shell/listen.h"

#include <QFile>
#include <QMdiArea>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <filesystem>

#include "shell/dialoge/zusatz_listen.h"
#include "umgebung.h"

using shell::Command;
using C = shell::Command;
using testumgebung::person_eingeben;
using testumgebung::Programm;

namespace {

// The dialog answered with `kind` and 5 years from 2000.
void antworten(Programm& p, int kind, int* shown = nullptr) {
  p.fenster()->listen_dialog_ausfuehren = [kind, shown](dialoge::zusatz_listen& d) {
    if (shown != nullptr) ++*shown;
    d.findChild<QSpinBox*>(QStringLiteral("prog_jahr"))->setValue(2000);
    d.findChild<QSpinBox*>(QStringLiteral("jahre"))->setValue(5);
    d.choose(kind);
    return d.result();
  };
}

shell::ChartWindow* aktiv(Programm& p) {
  return qobject_cast<shell::ChartWindow*>(p.fenster()->findChild<QMdiArea*>()->activeSubWindow());
}

}  // namespace

class ListenTest : public QObject {
  Q_OBJECT

 private slots:
  void overview_opens_the_list() {
    Programm p;
    antworten(p, analysis::list_kind::Sonnenbogen);
    p.aktion(C::ListOverview)->trigger();
    shell::ChartWindow* k = aktiv(p);
    QVERIFY(k != nullptr);
    QCOMPARE(k->kind(), shell::ViewKind::Lists);
    QVERIFY(k->windowTitle().endsWith(QStringLiteral(" - Listen")));
    const views::CListDatView* v = k->view()->liste();
    QVERIFY(v != nullptr);
    QCOMPARE(v->content().kind, analysis::list_kind::Sonnenbogen);
    QVERIFY(!v->content().progressions.empty());
    QVERIFY(v->rows().front().text.contains(QStringLiteral("Anna Alt")));
    // The document keeps the settings, the profile the display.
    QVERIFY(p.ws()->list_settings.has_value());
    QCOMPARE(p.ws()->list_settings->years, 5);
    QVERIFY(p.app->profil().contains(QStringLiteral("Generell/Progressions-Darstellung")));
    // The export is for transit lists only; printing is there.
    p.fenster()->findChild<QMdiArea*>()->setActiveSubWindow(k);
    QVERIFY(!p.aktion(C::AafListExport)->isEnabled());
    QVERIFY(p.aktion(C::Print)->isEnabled());
    // "&Listen" again: the same window, no dialog, the stored settings.
    int shown = 0;
    antworten(p, analysis::list_kind::Sonnenbogen, &shown);
    p.aktion(C::Lists)->trigger();
    QCOMPARE(shown, 0);
    QCOMPARE(aktiv(p), k);
  }

  void cancelled_dialog_opens_nothing() {
    Programm p;
    p.fenster()->listen_dialog_ausfuehren = [](dialoge::zusatz_listen&) { return 0; };
    p.aktion(C::ListOverview)->trigger();
    QVERIFY(aktiv(p)->kind() != shell::ViewKind::Lists);
    QVERIFY(!p.ws()->list_settings.has_value());
  }

  // A new first chart from the selection bar: the list is computed for it.
  void selection_bar_recomputes() {
    Programm p;
    person_eingeben(QStringLiteral("Bert Bauer"), QStringLiteral("1.1.1970"),
                    QStringLiteral("12:00"));
    p.aktion(C::NewFirstRadix)->trigger();
    antworten(p, analysis::list_kind::Alterspunkt1);
    p.aktion(C::ListOverview)->trigger();
    shell::ChartWindow* k = aktiv(p);
    QCOMPARE(k->kind(), shell::ViewKind::Lists);
    QVERIFY(k->view()->liste()->rows().front().text.contains(QStringLiteral("Bert Bauer")));
    const int anna = p.auswahl(0)->findText(QStringLiteral("Radix Anna Alt"));
    QVERIFY(anna >= 0);
    p.auswahl(0)->setCurrentIndex(anna);
    emit p.auswahl(0)->activated(anna);
    QCOMPARE(aktiv(p), k);
    QVERIFY(k->view()->liste()->rows().front().text.contains(QStringLiteral("Anna Alt")));
    QCOMPARE(k->view()->list_chart->daten.Name, std::string("Anna Alt"));
  }

  // The chart of the list is no longer there: the view says so instead of the list.
  void gone_chart_is_named() {
    Programm p;
    person_eingeben(QStringLiteral("Bert Bauer"), QStringLiteral("1.1.1970"),
                    QStringLiteral("12:00"));
    p.aktion(C::NewFirstRadix)->trigger();
    antworten(p, analysis::list_kind::Rhythmus);
    p.aktion(C::ListOverview)->trigger();
    shell::ChartWindow* k = aktiv(p);
    QVERIFY(k->view()->list_chart_valid());
    // Changed into another person, the chart no longer is the one the list was made for.
    person_eingeben(QStringLiteral("Clara Christ"), QStringLiteral("2.2.1980"),
                    QStringLiteral("08:00"));
    p.aktion(C::ChangeFirst)->trigger();
    QVERIFY(!k->view()->list_chart_valid());
    QCOMPARE(k->view()->liste()->message(), QString::fromUtf8(document::kListChartGone));
  }

  void print_to_pdf_file() {
    Programm p;
    antworten(p, analysis::list_kind::Sonnenbogen);
    p.aktion(C::ListOverview)->trigger();
    const views::ListContent c = aktiv(p)->view()->liste()->content();
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("liste.pdf"));
    QString fehler;
    QVERIFY(dialoge::liste_als_pdf(c, datei, fehler));
    QFile f(datei);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith("%PDF"));
    // A folder that does not exist: a message, no file.
    QVERIFY(!dialoge::liste_als_pdf(c, dir.filePath(QStringLiteral("fehlt/liste.pdf")), fehler));
    QVERIFY(!fehler.isEmpty());
  }

  // A transit list (ephemeris files from TARVIC_LISTS_EPHEM) exported as AAF, and shown in the
  // print preview.
  void transit_list_export_and_preview() {
    if (qEnvironmentVariableIsEmpty("TARVIC_LISTS_EPHEM"))
      QSKIP("TARVIC_LISTS_EPHEM: the ephemeris files of the transit lists");
    Programm p;
    p.fenster()->listen_dialog_ausfuehren = [](dialoge::zusatz_listen& d) {
      d.findChild<QSpinBox*>(QStringLiteral("monat"))->setValue(1);
      d.findChild<QSpinBox*>(QStringLiteral("jahr"))->setValue(2025);
      d.findChild<QSpinBox*>(QStringLiteral("monate"))->setValue(3);
      d.choose(analysis::list_kind::Transit);
      return d.result();
    };
    p.aktion(C::ListOverview)->trigger();
    shell::ChartWindow* k = aktiv(p);
    QCOMPARE(k->kind(), shell::ViewKind::Lists);
    QVERIFY(k->view()->liste()->content().transit());
    QVERIFY(!k->view()->liste()->content().transits.empty());
    QVERIFY(p.aktion(C::AafListExport)->isEnabled());

    QTemporaryDir dir;
    std::filesystem::path ziel = dir.filePath(QStringLiteral("liste.aaf")).toStdString();
    p.fenster()->aaf_ziel_waehlen = [&](QWidget*, const chart::horoskop&,
                                        const std::filesystem::path&) {
      return std::optional<dialoge::aaf_ziel>(dialoge::aaf_ziel{ziel, false, false});
    };
    p.aktion(C::AafListExport)->trigger();
    QFile f(QString::fromStdString(ziel.string()));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray inhalt = f.readAll();
    QVERIFY(inhalt.contains("#VR_KENNUNG:Transit-Liste"));
    QVERIFY(inhalt.contains("#A93:Alt,Anna,"));
    QVERIFY(p.a.meldungen.isEmpty());
    // A folder that cannot take the file: the message, nothing written.
    ziel = dir.filePath(QStringLiteral("fehlt/liste.aaf")).toStdString();
    p.aktion(C::AafListExport)->trigger();
    QCOMPARE(p.a.meldungen.size(), 1);
    QVERIFY(p.a.meldungen.front().startsWith(QStringLiteral("Der Export ist fehlgeschlagen")));
    QVERIFY(!std::filesystem::exists(ziel));

    // "Seitenansicht": the preview shows the list's pages.
    int seiten = -1;
    testumgebung::beantworten<QPrintPreviewDialog>([&seiten](QPrintPreviewDialog* d) {
      auto* w = d->findChild<QPrintPreviewWidget*>();
      seiten = w != nullptr ? w->pageCount() : -1;
      d->reject();
    });
    p.aktion(C::PrintPreview)->trigger();
    QVERIFY(seiten >= 1);
  }
};

QTEST_MAIN(ListenTest)
#include "listen_test.moc"
