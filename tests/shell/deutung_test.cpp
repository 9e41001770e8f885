// The interpretation in the program: "Radix Interpretation" with its checks, its dialog and the
// hand-off to the word processor; "Textprogramm einrichten"; a click on a symbol of a birth
// chart bringing up the interpretation view with its text.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "deutung_texte.h"
#include "shell/dialoge/eing_geburtsdeutung.h"
#include "shell/dialoge/trandeut.h"
#include "shell/partner_dialog.h"
#include "umgebung.h"
#include "views/deutungs_view.h"
#include "views/tarvic_view.h"

using testumgebung::beantworten;
using testumgebung::Programm;

using C = shell::Command;
namespace fs = std::filesystem;

namespace {

// What the program tried to start.
struct Starts {
  // One recorded launch: the program path the window asked to start and the arguments it passed.
  struct Start {
    fs::path program;
    std::vector<std::string> args;
  };
  // Launches in call order, so index 0 is the first program the window tried to start.
  std::vector<Start> list;
  // Replaces the window's programm_starten hook so nothing is really executed. The lambda captures
  // this, so this Starts must outlive every trigger that can launch a program. It ignores the
  // unnamed string and the string& parameter and returns true, so the window carries on as if the
  // start had succeeded.
  void attach(shell::Hauptfenster* f) {
    f->programm_starten = [this](const fs::path& p, const std::string&,
                                 const std::vector<std::string>& args, std::string&) {
      list.push_back({p, args});
      return true;
    };
  }
};

// Keeps only the interpretation views among the window's children, in the order kinder() yields
// them; an empty list means no interpretation window is open.
QList<shell::ChartWindow*> deutung_fenster(shell::Hauptfenster* f) {
  QList<shell::ChartWindow*> l;
  for (shell::ChartWindow* k : f->kinder())
    if (k->kind() == shell::ViewKind::Interpretation) l << k;
  return l;
}

// A left click on the Sonne of the wheel of document `d` (null: the first wheel).
void sonne_klicken(Programm& p, const shell::Dokument* d = nullptr) {
  // The `rad_fenster == nullptr` test in the loop keeps the first matching wheel even when a
  // document has several.
  shell::ChartWindow* rad_fenster = nullptr;
  for (shell::ChartWindow* k : p.fenster()->kinder())
    if (k->kind() == shell::ViewKind::Wheel && rad_fenster == nullptr &&
        (d == nullptr || k->view()->document == d))
      rad_fenster = k;
  // On failure QVERIFY returns from this helper only; the calling test is still marked failed by
  // QtTest.
  QVERIFY(rad_fenster != nullptr);
  views::CTarvicView* rad = rad_fenster->view()->wheel();
  // grab() forces a paint so last_paint() describes this wheel's current layout; without it
  // places_a could be empty or hold the positions of an earlier paint.
  rad->grab();
  QVERIFY(rad->last_paint().drawn);
  // The first entry of places_a is the Sonne's point in widget coordinates, which is where the
  // press is aimed.
  const QPointF sonne = rad->last_paint().places_a[0];
  // A press with the left button and no modifiers. sendEvent delivers it synchronously, so
  // whatever the click opens exists once this returns.
  QMouseEvent klick(QEvent::MouseButtonPress, sonne, rad->mapToGlobal(sonne), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(rad, &klick);
}

// A stub word processor in the installation.
fs::path stub_programm() {
  // The stub lives in bin/ under the current directory, and its script only exits with status 0,
  // so launching it does nothing.
  const fs::path p = fs::current_path() / "bin" / "abiword";
  fs::create_directories(p.parent_path());
  // The temporary ofstream is destroyed at the end of this statement, which flushes and closes the
  // file before its permissions change.
  std::ofstream(p) << "#!/bin/sh\nexit 0\n";
  // owner_all replaces the mode, giving the owner read, write and execute so the script can be
  // found and run as a program.
  fs::permissions(p, fs::perms::owner_all);
  return p;
}

// The shipped text sets and phrases, copied into the test installation.
void shipped_texts() {
  // The text sets are found by climbing three levels above the test data directory.
  const fs::path quelle = fs::path(TARVIC_SHELL_TEST_DATA) / "../../../deutung";
  fs::create_directories("deutung");
  // Only .txt files are copied; overwrite_existing lets a second call in the same test replace
  // earlier copies instead of throwing.
  for (const auto& e : fs::directory_iterator(quelle))
    if (e.path().extension() == ".txt")
      fs::copy_file(e.path(), fs::path("deutung") / e.path().filename(),
                    fs::copy_options::overwrite_existing);
  // copy_file throws std::filesystem::filesystem_error if this cannot be done, which aborts the
  // test.
  fs::copy_file(quelle / "tvcdeut.dat", "program/tvcdeut.dat",
                fs::copy_options::overwrite_existing);
}

}  // namespace

// The tests share one settings object and one documents directory, and init() resets both before
// each test. Each test builds its own Programm and replaces window hooks to stand in for dialogs,
// program starts and file choosers.
class DeutungTest : public QObject {
  Q_OBJECT
 private slots:
  // Runs once before all tests. XDG_DOCUMENTS_DIR points at a temporary directory, so generated
  // RTF files land where the tests can find them and check that it is empty.
  void initTestCase() {
    testumgebung::use_test_profile(profil_);
    qputenv("XDG_DOCUMENTS_DIR", dokumente_.path().toUtf8());
  }
  // Runs before every test. Removing and recreating the directory leaves it empty, and dropping
  // both editor keys keeps one test's stored word processor from reaching the next.
  void init() {
    QDir(dokumente_.path()).removeRecursively();
    QDir().mkpath(dokumente_.path());
    profil().remove(QStringLiteral("Settings/RtfEdit"));
    profil().remove(QStringLiteral("Settings/RtfEdit2"));
  }

  // Only the general text file exists, so the command is still enabled but stops with a notice.
  // The replaced dialog hook records whether it was reached.
  void commandWithoutTextsShowsTheNotice() {
    Programm p;
    p.a.fragen.clear();  // those of the start (no ephemeris files)
    QVERIFY(p.aktion(C::RadixInterpretation)->isEnabled());
    // Only one of the two files (in any letter case) is not enough.
    fs::create_directories("deutung");
    // One section in the installation's layout (key, text, "fin") under an upper-case name, which
    // proves the name's case alone does not make the set complete.
    std::ofstream("deutung/DDALLGEM.TXT") << "texteinl\nx\nfin\n";
    bool dialog = false;
    // Returning 0, the value of QDialog::Rejected, would cancel. Here the point is only to notice
    // whether the dialog is reached at all.
    p.fenster()->deutung_dialog_ausfuehren = [&](dialoge::eing_geburtsdeutung&) {
      dialog = true;
      return 0;
    };
    p.aktion(C::RadixInterpretation)->trigger();
    QCOMPARE(p.a.meldungen,
             QStringList{"Die Texte der Deutung sind auf diesem Computer nicht installiert."});
    QVERIFY(!dialog);
    // Nothing was written to the documents directory.
    QVERIFY(QDir(dokumente_.path()).isEmpty());
  }

  // A complete text set, with one file renamed into mixed case, must open the dialog. Pressing
  // Abbrechen must leave no message, no file and no program start.
  void dialogTextsAndCancel() {
    Programm p;
    p.a.fragen.clear();  // those of the start (no ephemeris files)
    testumgebung::deutung_texte_schreiben(fs::current_path());
    // After the rename only the mixed-case name exists, so the set is complete only if file names
    // are matched regardless of case.
    fs::rename("deutung/DDprimar.txt", "deutung/ddPRIMAR.txt");  // found whatever the case
    Starts starts;
    starts.attach(p.fenster());
    beantworten<dialoge::eing_geburtsdeutung>([](dialoge::eing_geburtsdeutung* d) {
      QCOMPARE(d->windowTitle(), QStringLiteral("Deutung des Geburtshoroskops"));
      auto* fuer = d->findChild<QLineEdit*>(QStringLiteral("fuer"));
      QVERIFY(fuer != nullptr && fuer->isReadOnly());
      QVERIFY(fuer->text().endsWith(QStringLiteral("Anna Alt")));
      // The name field ends with the person's name and has no leading space.
      QVERIFY(!fuer->text().startsWith(u' '));
      QCOMPARE(d->findChild<QLabel*>(QStringLiteral("hinweis"))->text(),
               QStringLiteral("Sie finden den Text im Ordner 'Dokumente' bzw. 'Eigene Dateien' "
                              "unter dem Namen: GeburtsDeutung (Name).rtf"));
      bool fuer_label = false;
      // The label is matched by its text, because it is not looked up by object name.
      for (auto* l : d->findChildren<QLabel*>()) fuer_label |= l->text() == QStringLiteral("für:");
      QVERIFY(fuer_label);
      QCOMPARE(d->findChild<QPushButton*>(QStringLiteral("ok"))->text(), QStringLiteral("OK"));
      auto* abbrechen = d->findChild<QPushButton*>(QStringLiteral("abbrechen"));
      QCOMPARE(abbrechen->text(), QStringLiteral("Abbrechen"));
      abbrechen->click();
    });
    p.aktion(C::RadixInterpretation)->trigger();
    QVERIFY(p.a.meldungen.isEmpty());
    // The first chart is a birth chart, so the question about other chart types is not asked.
    QVERIFY(p.a.fragen.isEmpty());  // a birth chart: no question
    QVERIFY(QDir(dokumente_.path()).isEmpty());
    // Cancelling hands nothing to a word processor.
    QVERIFY(starts.list.empty());
  }

  // Both editor keys are set: the stub's full path and a bare program name. The document must be
  // written and handed to the program at the full path.
  void okWritesTheDocumentAndHandsItOver() {
    Programm p;
    p.a.fragen.clear();  // those of the start (no ephemeris files)
    testumgebung::deutung_texte_schreiben(fs::current_path());
    const fs::path editor = stub_programm();
    profil().setValue(QStringLiteral("Settings/RtfEdit"), QString::fromStdString(editor));
    profil().setValue(QStringLiteral("Settings/RtfEdit2"), QStringLiteral("abiword"));
    Starts starts;
    starts.attach(p.fenster());
    beantworten<dialoge::eing_geburtsdeutung>([](dialoge::eing_geburtsdeutung* d) {
      d->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    p.aktion(C::RadixInterpretation)->trigger();
    // The file name is "GeburtsDeutung", a space, the person's name and ".rtf", in the documents
    // directory set in initTestCase.
    const fs::path doc = fs::path(dokumente_.path().toStdString()) / "GeburtsDeutung Anna Alt.rtf";
    QVERIFY(fs::exists(doc));
    QCOMPARE(starts.list.size(), std::size_t{1});
    QCOMPARE(starts.list[0].program, editor);
    // Exactly one argument, the full path of the written document.
    QCOMPARE(starts.list[0].args, std::vector<std::string>{doc.string()});
    // program/debug.txt must hold the editor path and the document path on consecutive lines.
    std::ifstream log("program/debug.txt");
    std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    QVERIFY(all.find(editor.string() + "\n" + doc.string() + "\n") != std::string::npos);
  }

  // A Solar chart triggers the question first. With the default answer the command stops before
  // the dialog; after a yes answer the dialog runs.
  void nonBirthChartAsksFirst() {
    Programm p;
    p.a.fragen.clear();  // those of the start (no ephemeris files)
    testumgebung::deutung_texte_schreiben(fs::current_path());
    p.ws()->first()->calc_typ = chart::typ::Solar;
    bool dialog = false;
    p.fenster()->deutung_dialog_ausfuehren = [&](dialoge::eing_geburtsdeutung&) {
      dialog = true;
      return 0;
    };
    p.aktion(C::RadixInterpretation)->trigger();
    QCOMPARE(p.a.fragen,
             QStringList{QStringLiteral(
                 "Die Texte der Deutung sind für ein Geburtshoroskop geschrieben. \nDas von "
                 "Ihnen gewählte Horoskop ist kein Geburtshoroskop!\n\nSie können für andere "
                 "Horoskoptypen eine Deutung erstellen.\n\nWollen Sie fortfahren?")});
    QVERIFY(!dialog);
    // From here on every question is answered yes.
    p.a.antwort = [](const QString&) { return true; };
    p.aktion(C::RadixInterpretation)->trigger();
    QVERIFY(dialog);
    // No single-topic text for it either: a click brings up no view.
    sonne_klicken(p);
    QVERIFY(deutung_fenster(p.fenster()).isEmpty());
    // deut.rtf is not written when there is no single-topic text.
    QVERIFY(!fs::exists("program/deut.rtf"));
  }

  // A click on the Sonne writes program/deut.rtf and opens one interpretation window, which
  // becomes active. A second click rewrites the file and reuses that window.
  void clickOnTheSonneShowsItsText() {
    Programm p;
    p.a.fragen.clear();  // those of the start (no ephemeris files)
    testumgebung::deutung_texte_schreiben(fs::current_path());
    sonne_klicken(p);
    const auto fenster = deutung_fenster(p.fenster());
    QCOMPARE(fenster.size(), 1);
    QCOMPARE(p.fenster()->aktives_kind(), fenster[0]);
    views::DeutungsView* v = fenster[0]->view()->deutung();
    QVERIFY(v != nullptr);
    QVERIFY(fs::exists("program/deut.rtf"));
    // The heading comes from the "textSonne" section and the sign line from the Sonne's own file.
    // Fische is the sign of the first chart's Sonne in this data.
    QVERIFY(v->lines().contains(QStringLiteral("Die Deutung: Sonne")));
    QVERIFY(v->lines().contains(QStringLiteral("Sonne im Zeichen Fische")));
    // The next click writes the text anew; the same window shows it.
    std::ofstream("program/deut.rtf") << "alt\n";
    v->reload();
    QCOMPARE(v->lines(), QStringList{QStringLiteral("alt")});
    sonne_klicken(p);
    QCOMPARE(deutung_fenster(p.fenster()).size(), 1);
    QVERIFY(v->lines().contains(QStringLiteral("Sonne im Zeichen Fische")));
    // The interpretation view's menus.
    QStringList menus;
    // The menu bar's top-level titles, read while the interpretation window is active.
    for (QAction* m : p.fenster()->menuBar()->actions()) menus << m->text();
    QCOMPARE(menus, (QStringList{"&Datei", "&Ansicht", "&Fenster", "&?"}));
  }

  // One interpretation window for the main window: a click in another document takes it
  // over, unless it is the last window of its own document.
  void oneInterpretationWindowForTwoDocuments() {
    Programm p;
    testumgebung::deutung_texte_schreiben(fs::current_path());
    shell::Dokument* anna = p.app->aktives_dokument();
    sonne_klicken(p, anna);
    // Together with New, this gives a second document whose Sonne (born 1 July) falls in Krebs.
    testumgebung::person_eingeben(QStringLiteral("Bert Bauer"), QStringLiteral("1.7.1970"),
                                  QStringLiteral("12:00"));
    p.aktion(C::New)->trigger();
    shell::Dokument* bert = p.app->aktives_dokument();
    QVERIFY(bert != anna);
    sonne_klicken(p, bert);
    auto fenster = deutung_fenster(p.fenster());
    QCOMPARE(fenster.size(), 1);
    // Bert's click took over Anna's window instead of opening a second one.
    QCOMPARE(fenster[0]->view()->document, bert);
    QVERIFY(
        fenster[0]->view()->deutung()->lines().contains(QStringLiteral("Sonne im Zeichen Krebs")));
    // Anna's wheel goes; her interpretation window is then her last window and stays hers.
    sonne_klicken(p, anna);
    fenster = deutung_fenster(p.fenster());
    QCOMPARE(fenster.size(), 1);
    QCOMPARE(fenster[0]->view()->document, anna);
    // After her wheels are closed, the interpretation window is Anna's only window.
    for (shell::ChartWindow* k : p.fenster()->fenster_von(anna))
      if (k->kind() == shell::ViewKind::Wheel) k->close();
    QCOMPARE(p.fenster()->fenster_von(anna).size(), 1);
    // Bert's click cannot take a document's last window, so a second interpretation window opens
    // and becomes active while Anna keeps hers.
    sonne_klicken(p, bert);
    fenster = deutung_fenster(p.fenster());
    QCOMPARE(fenster.size(), 2);
    QCOMPARE(p.fenster()->fenster_von(anna).size(), 1);
    QCOMPARE(p.fenster()->aktives_kind()->view()->document, bert);
  }

  // Without the Sonne's planet file a click gives a message and no window.
  void clickWithoutPlanetFileSaysSo() {
    Programm p;
    p.a.fragen.clear();  // those of the start (no ephemeris files)
    // DDSonn.txt is left out, but the general texts still hold "textSonne".
    testumgebung::deutung_texte_schreiben(fs::current_path(), "Sonn");
    sonne_klicken(p);
    QCOMPARE(p.a.meldungen, QStringList{QStringLiteral("Kein Deutungstext für diesen Planeten")});
    QVERIFY(deutung_fenster(p.fenster()).isEmpty());
  }

  // PATH holds only the stub's directory, so the program search finds the stub by its name.
  void textProgramSetupAsks() {
    Programm p;
    p.a.fragen.clear();  // those of the start (no ephemeris files)
    const fs::path editor = stub_programm();
    const QByteArray alt = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(editor.parent_path().string()));
    // The find refused, and then the question refused: nothing stored.
    p.aktion(C::TextProgramSetup)->trigger();
    QCOMPARE(p.a.fragen.size(), 2);
    QCOMPARE(p.a.fragen[0], QString::fromStdString(editor.string() + " gefunden - Übernehmen?"));
    QVERIFY(p.a.fragen[1].endsWith(QStringLiteral("Textverarbeitungsprogramm jetzt einrichten?")));
    QVERIFY(!profil().contains(QStringLiteral("Settings/RtfEdit")));
    // Taken.
    p.a.antwort = [](const QString& t) { return t.endsWith(QStringLiteral("Übernehmen?")); };
    p.aktion(C::TextProgramSetup)->trigger();
    QCOMPARE(profil().value(QStringLiteral("Settings/RtfEdit")).toString(),
             QString::fromStdString(editor.string()));
    QCOMPARE(profil().value(QStringLiteral("Settings/RtfEdit2")).toString(),
             QStringLiteral("abiword"));
    // Nothing on PATH: the question, then the file chooser.
    qputenv("PATH", "/nonexistent");
    const fs::path eigenes = fs::current_path() / "bin" / "mein-editor";
    fs::copy_file(editor, eigenes);
    QString titel, start;
    p.fenster()->programm_waehlen = [&](const QString& t, const QString& s) {
      titel = t;
      start = s;
      return QString::fromStdString(eigenes.string());
    };
    p.a.antwort = [](const QString&) { return true; };
    p.aktion(C::TextProgramSetup)->trigger();
    // PATH is restored before the comparisons, so a failing QCOMPARE cannot leave the altered PATH
    // to later tests.
    qputenv("PATH", alt);
    QCOMPARE(titel, QStringLiteral("Textverarbeitungsprogramm suchen"));
    QCOMPARE(start, QStringLiteral("/usr/bin"));
    // RtfEdit2 takes the file name of the chosen program.
    QCOMPARE(profil().value(QStringLiteral("Settings/RtfEdit2")).toString(),
             QStringLiteral("mein-editor"));
  }

  // Without the shipped texts the command shows a notice and no dialog. With them, the dialog
  // starts at the current month and year, with its aspect boxes set from the stored value.
  void yearPreviewAsksForItsSpan() {
    Programm p;
    p.a.fragen.clear();
    QVERIFY(p.aktion(C::YearPreview)->isEnabled());
    int dialoge = 0, monat = 0, jahr = 0;
    bool konjunktion = false, opposition = true;
    // The hook records what the dialog shows, adds aspekt_3, and accepts.
    p.fenster()->vorschau_dialog_ausfuehren = [&](dialoge::trandeut& d) -> int {
      ++dialoge;
      monat = d.findChild<QSpinBox*>(QStringLiteral("monat"))->value();
      jahr = d.findChild<QSpinBox*>(QStringLiteral("jahr"))->value();
      konjunktion = d.findChild<QCheckBox*>(QStringLiteral("aspekt_0"))->isChecked();
      opposition = d.findChild<QCheckBox*>(QStringLiteral("aspekt_1"))->isChecked();
      d.findChild<QCheckBox*>(QStringLiteral("aspekt_3"))->setChecked(true);
      d.accept();
      return QDialog::Accepted;
    };
    p.aktion(C::YearPreview)->trigger();
    QCOMPARE(
        p.a.meldungen,
        QStringList{"Die Texte der Jahresvorschau sind auf diesem Computer nicht installiert."});
    QCOMPARE(dialoge, 0);
    shipped_texts();
    p.a.meldungen.clear();
    // Stored before the trigger so the dialog starts from it. With 1, aspekt_0 is checked and
    // aspekt_1 is not.
    profil().setValue(QStringLiteral("Generell/Trandeut-Aspekte"), 1);
    p.aktion(C::YearPreview)->trigger();
    QCOMPARE(dialoge, 1);
    QCOMPARE(monat, QDate::currentDate().month());
    QCOMPARE(jahr, QDate::currentDate().year());
    QVERIFY(konjunktion);
    QVERIFY(!opposition);
    // The span and the aspects are kept; without ephemeris files there is no transit list.
    QCOMPARE(profil().value(QStringLiteral("Generell/Trandeut-Aspekte")).toInt(), 9);
    // The span is kept in the settings of both workspace and chart even though no list can be
    // computed.
    QVERIFY(p.ws()->list_settings.has_value());
    QCOMPARE(p.ws()->list_settings->start_month, QDate::currentDate().month());
    QCOMPARE(p.ws()->first()->list_monat, QDate::currentDate().month());
    QCOMPARE(p.a.meldungen.size(), 1);
    // The single message mentions the missing ephemeris files, and no document is written.
    QVERIFY(p.a.meldungen.front().contains(QStringLiteral("Ephemeriden")));
    QVERIFY(QDir(dokumente_.path()).isEmpty());
  }

  // With the ephemeris files of the reference tests (TARVIC_LISTS_EPHEM): the document.
  void yearPreviewWritesTheDocument() {
    if (qEnvironmentVariableIsEmpty("TARVIC_LISTS_EPHEM"))
      QSKIP("TARVIC_LISTS_EPHEM: the ephemeris files of the transit search");
    Programm p;
    p.a.fragen.clear();
    shipped_texts();
    Starts starts;
    starts.attach(p.fenster());
    // January 2025 is chosen. The document's span ends in March, where "\'e4" is the RTF hex
    // escape for "ä".
    p.fenster()->vorschau_dialog_ausfuehren = [](dialoge::trandeut& d) -> int {
      d.findChild<QSpinBox*>(QStringLiteral("monat"))->setValue(1);
      d.findChild<QSpinBox*>(QStringLiteral("jahr"))->setValue(2025);
      d.accept();
      return QDialog::Accepted;
    };
    p.aktion(C::YearPreview)->trigger();
    // On failure, QVERIFY2 prints every message joined by '|'.
    QVERIFY2(p.a.meldungen.isEmpty(), qPrintable(p.a.meldungen.join(u'|')));
    const fs::path doc = fs::path(dokumente_.path().toStdString()) / "Jahresvorschau Anna Alt.rtf";
    QVERIFY(fs::exists(doc));
    std::ifstream in(doc);
    const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QVERIFY(rtf.find("Januar 2025 bis M\\'e4rz 2025") != std::string::npos);
  }

  // The command needs two charts. With both present and the dialog accepted, it writes one
  // document named after both people, starts one program and stores the chosen genders in the
  // charts.
  void partnerInterpretationOfTwoCharts() {
    Programm p;
    p.a.fragen.clear();
    QVERIFY(!p.aktion(C::PartnerInterpretation)->isEnabled());  // one chart only
    testumgebung::person_eingeben(QStringLiteral("Bert Bauer"), QStringLiteral("1.7.1970"),
                                  QStringLiteral("12:00"));
    p.aktion(C::NewSecondRadix)->trigger();
    QVERIFY(p.aktion(C::PartnerInterpretation)->isEnabled());
    shipped_texts();
    Starts starts;
    starts.attach(p.fenster());
    int dialoge = 0;
    p.fenster()->partner_dialog_ausfuehren = [&](shell::partner_deutung_dlg& d) {
      ++dialoge;
      // First partner female, second male: they come back as Geschlecht 0 and 1.
      d.findChild<QRadioButton*>(QStringLiteral("partner1_weiblich"))->setChecked(true);
      d.findChild<QRadioButton*>(QStringLiteral("partner2_maennlich"))->setChecked(true);
      d.accept();
      // Returns the result set by accept(), which lets the command go on.
      return d.result();
    };
    // Clearing the flag first means the later modified() check can only pass if the command itself
    // changed the data.
    p.ws()->set_modified(false);
    p.aktion(C::PartnerInterpretation)->trigger();
    QCOMPARE(dialoge, 1);
    QVERIFY2(p.a.meldungen.isEmpty(), qPrintable(p.a.meldungen.join(u'|')));
    const fs::path doc =
        fs::path(dokumente_.path().toStdString()) / "PartnerDeutung Anna Alt&Bert Bauer.rtf";
    QVERIFY(fs::exists(doc));
    QCOMPARE(starts.list.size(), std::size_t{1});
    QCOMPARE(p.ws()->first()->daten.Geschlecht, 0);
    QCOMPARE(p.ws()->second()->daten.Geschlecht, 1);
    QVERIFY(p.ws()->modified());
  }

 private:
  // A function-local static built on first call and shared by all tests, so keys written by one
  // test stay unless init() removes them.
  static QSettings& profil() {
    static QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vireon"),
                       QStringLiteral("Tarvic"));
    return s;
  }
  // Deleted with its contents when the test object is destroyed at the end of the run.
  QTemporaryDir profil_;
  QTemporaryDir dokumente_;
};

// Creates the application object and runs the private slots in declaration order, with init()
// before each one.
QTEST_MAIN(DeutungTest)
#include "deutung_test.moc"
