/*
 * Runs a tool window that lists the workspace's events sorted by name, lets the user pick one
 * together with a method, and applies it through the workspace with one of three source and target
 * pairs. The static oeffnen and zeigen keep at most one window per caller-held QPointer, restore
 * its stored position and fill it. fuellen rebuilds the list after each edit and stores every
 * item's index into the event list as its data; aktuelles checks that index against the current
 * list before any use. Closing runs once, guarded by geschlossen_: it hands the method back to the
 * workspace, stores the position and calls the refresh callback.
 */
#include "shell/ereignis_steuer.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>
#include <vector>

#include "shell/tool_window.h"
#include "views/qt_text.h"

namespace shell {

using views::to_qstring;
using views::to_std_string;
namespace {

// Settings keys for the window's position. oeffnen reads them and closeEvent writes them.
const QString kX = QStringLiteral("Settings/Ereignis-X");
const QString kY = QStringLiteral("Settings/Ereignis-Y");

}  // namespace

ereignis_steuer* ereignis_steuer::oeffnen(QPointer<ereignis_steuer>& offen, document::Workspace& ws,
                                          QWidget* owner, QSettings& profil, SteuerRueckrufe rr) {
  // A new event made here reaches an open control through the workspace's notice.
  if (!ws.open_event_control()) return nullptr;
  // An open control is only brought forward and returned, and the callbacks passed to this call go
  // unused.
  if (offen) {
    bring_to_front(offen);
    return offen;
  }
  auto* s = new ereignis_steuer(ws, owner, profil, std::move(rr));
  offen = s;
  // The window is shown before it is moved, so that pos() reports the placement the window system
  // chose; that placement is the fallback when the profile holds no stored position.
  s->show();
  const QPoint jetzt = s->pos();
  s->move(profil.value(kX, jetzt.x()).toInt(), profil.value(kY, jetzt.y()).toInt());
  // The list is filled last. With an empty event list, fuellen closes the window it has just
  // shown.
  s->fuellen();
  return s;
}

ereignis_steuer* ereignis_steuer::zeigen(QPointer<ereignis_steuer>& offen, document::Workspace& ws,
                                         QWidget* owner, QSettings& profil, SteuerRueckrufe rr,
                                         const chart::ereignis& e) {
  // Opening fills the list with the first sorted event selected, and the refill below then selects
  // e by its name.
  if (!offen) {
    if (oeffnen(offen, ws, owner, profil, std::move(rr)) == nullptr) return nullptr;
  }
  // The opening may have closed it again (an empty list); the pointer tells.
  if (offen) {
    offen->fuellen(&e);
    offen->raise();
    offen->activateWindow();
  }
  return offen;
}

// Qt::Tool keeps the control a tool window over owner. WA_DeleteOnClose means closing also
// destroys it, which is why callers hold it only through a QPointer.
ereignis_steuer::ereignis_steuer(document::Workspace& ws, QWidget* owner, QSettings& profil,
                                 SteuerRueckrufe rr)
    : QWidget(owner, Qt::Tool), ws_(ws), profil_(profil), rr_(std::move(rr)) {
  setObjectName(QStringLiteral("ereignis_steuer"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Ereignissteuerung"));

  auswahl_ = new QComboBox(this);
  auswahl_->setObjectName(QStringLiteral("ereignis_auswahl"));
  // The combo box keeps a width of at least 24 characters whatever names it lists.
  auswahl_->setMinimumContentsLength(24);
  auswahl_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  auswahl_->setMaxVisibleItems(20);
  methode_ = new QComboBox(this);
  methode_->setObjectName(QStringLiteral("methode"));
  methode_->setMaxVisibleItems(11);
  // This needs ws_, which the initializer list has already bound.
  methoden_fuellen();
  // The window's menu serves over the fields too.
  auswahl_->setContextMenuPolicy(Qt::NoContextMenu);
  methode_->setContextMenuPolicy(Qt::NoContextMenu);

  auto* felder = new QGridLayout;
  auto* l1 = new QLabel(QStringLiteral("&Ereignis-Auswahl"), this);
  auto* l2 = new QLabel(QStringLiteral("&Methode:"), this);
  l1->setBuddy(auswahl_);
  l2->setBuddy(methode_);
  felder->addWidget(l1, 0, 0);
  felder->addWidget(auswahl_, 0, 1);
  felder->addWidget(l2, 1, 0);
  felder->addWidget(methode_, 1, 1);
  felder->setColumnStretch(1, 1);

  auto* knoepfe = new QHBoxLayout;
  // Each row gives a button's label, its object name and the chart indices passed to anwenden,
  // where 0 is the first chart and 1 the second.
  const struct {
    const char* text;
    const char* name;
    int quelle, ziel;
  } arten[] = {{"Für 1 --> 1", "fuer_11", 0, 0},
               {"Für 1 --> 2", "fuer_12", 0, 1},
               {"Für 2 --> 2", "fuer_22", 1, 1}};
  for (const auto& a : arten) {
    auto* b = new QPushButton(QString::fromUtf8(a.text), this);
    b->setObjectName(QString::fromUtf8(a.name));
    b->setAutoDefault(false);
    // The values are copied out of the row because the lambda outlives arten, a local array of the
    // constructor.
    const int quelle = a.quelle, ziel = a.ziel;
    connect(b, &QPushButton::clicked, this, [this, quelle, ziel] { anwenden(quelle, ziel); });
    knoepfe->addWidget(b);
  }

  auto* haupt = new QVBoxLayout(this);
  haupt->addLayout(felder);
  haupt->addSpacing(4);
  haupt->addLayout(knoepfe);
  // SetFixedSize fixes the window at its layout's size hint, so the user cannot resize it and it
  // follows content changes.
  haupt->setSizeConstraint(QLayout::SetFixedSize);

  menue_ = new QMenu(this);
  menue_->setObjectName(QStringLiteral("kontextmenue"));
  menue_->addAction(QStringLiteral("Neues Ereignis eingeben"), this, [this] { neues_ereignis(); });
  menue_->addAction(QStringLiteral("Neues Ereignis aus Datenbank"), this,
                    [this] { ereignis_aus_datenbank(); });
  menue_->addSeparator();
  // menue_zeigen finds the two "aktuelles" items by this text prefix to enable or disable them, so
  // renaming them changes that behaviour.
  menue_->addAction(QStringLiteral("aktuelles Ereignis ändern"), this,
                    [this] { aktuelles_aendern(); });
  menue_->addAction(QStringLiteral("aktuelles Ereignis löschen"), this,
                    [this] { aktuelles_loeschen(); });
  // With WidgetWithChildrenShortcut, Shift+F10 also works while a combo box has the focus, since
  // the combo boxes have no context menu of their own.
  auto* taste = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
  taste->setContext(Qt::WidgetWithChildrenShortcut);
  connect(taste, &QShortcut::activated, this, [this] { tastatur_menue(); });
}

void ereignis_steuer::methoden_fuellen() {
  // One item is added per entry of ereignis_methoden, so a combo index is a position in that list,
  // which is what methode() returns; the start index comes from mapping the workspace's event type
  // through method_of_type.
  for (const int t : document::ereignis_methoden) {
    const std::string_view name = chart::chart_type_names[static_cast<std::size_t>(t)];
    methode_->addItem(to_qstring(name));
  }
  methode_->setCurrentIndex(static_cast<int>(document::method_of_type(ws_.ereignis_typ())));
}

void ereignis_steuer::fuellen(const chart::ereignis* auswahl) {
  const std::vector<chart::ereignis>& liste = ws_.events();
  if (liste.empty()) {
    close();
    return;
  }
  // Sorted by name; each item carries its position in the event list.
  std::vector<std::size_t> ordnung(liste.size());
  for (std::size_t i = 0; i < ordnung.size(); ++i) ordnung[i] = i;
  // stable_sort keeps events with equal names in their list order, and the comparison follows the
  // user's locale. For example, the names ["Zug", "Abend", "Zug"] give the order [1, 0, 2].
  std::stable_sort(ordnung.begin(), ordnung.end(), [&](std::size_t a, std::size_t b) {
    return QString::localeAwareCompare(to_qstring(liste[a].daten.Name),
                                       to_qstring(liste[b].daten.Name)) < 0;
  });
  // The combo's signals stay blocked while it is cleared and refilled, so no intermediate index
  // changes are emitted.
  const QSignalBlocker sperre(auswahl_);
  auswahl_->clear();
  int gewaehlt = 0;
  for (const std::size_t i : ordnung) {
    // Events are matched by name, not by identity. With duplicate names the last matching item
    // wins, and with no match gewaehlt stays 0, the first item in sorted order.
    if (auswahl != nullptr && liste[i].daten.Name == auswahl->daten.Name)
      gewaehlt = auswahl_->count();
    auswahl_->addItem(to_qstring(liste[i].daten.Name),
                      QVariant::fromValue(static_cast<qulonglong>(i)));
  }
  auswahl_->setCurrentIndex(gewaehlt);
}

std::optional<std::size_t> ereignis_steuer::aktuelles() const {
  if (auswahl_->currentIndex() < 0) return std::nullopt;
  // The item's data is the event's position in ws_.events(), as stored by fuellen.
  const auto i = static_cast<std::size_t>(auswahl_->currentData().toULongLong());
  // The item must still name the event at its position (the list may have changed since).
  if (i >= ws_.events().size() || to_qstring(ws_.events()[i].daten.Name) != auswahl_->currentText())
    return std::nullopt;
  return i;
}

std::size_t ereignis_steuer::methode() const {
  // An empty method box reports index -1, which is mapped to method 0.
  return static_cast<std::size_t>(std::max(0, methode_->currentIndex()));
}

bool ereignis_steuer::anwenden(int quelle, int ziel) {
  const std::optional<std::size_t> i = aktuelles();
  // With no valid selection or no method, false is returned and the workspace is left untouched.
  if (!i || methode_->currentIndex() < 0) return false;
  const chart::ereignis e = ws_.events()[*i];  // the application may refill the list
  return ws_.apply_event(e, methode(), quelle, ziel);
}

bool ereignis_steuer::neues_ereignis() {
  if (!ws_.new_event()) return false;
  // The list is refilled only if this control has not closed meanwhile, and it selects the event
  // at the front of the list.
  if (!geschlossen_) fuellen(&ws_.events().front());
  return true;
}

bool ereignis_steuer::ereignis_aus_datenbank() {
  if (!ws_.event_from_database()) return false;
  if (!geschlossen_) fuellen(&ws_.events().front());
  return true;
}

bool ereignis_steuer::aktuelles_aendern() {
  const std::optional<std::size_t> i = aktuelles();
  if (!i || !ws_.edit_event(*i)) return false;
  // The event is copied before the refill, because fuellen selects by name and rebuilds the list.
  const chart::ereignis e = ws_.events()[*i];
  fuellen(&e);
  return true;
}

bool ereignis_steuer::aktuelles_loeschen() {
  const std::optional<std::size_t> i = aktuelles();
  if (!i || !ws_.delete_event(*i)) return false;
  // After a deletion the first sorted event is selected, or the window closes if no event is left.
  fuellen();
  return true;
}

void ereignis_steuer::menue_zeigen(const QPoint& global) {
  const bool mit_ereignis = aktuelles().has_value();
  const QList<QAction*> aktionen = menue_->actions();
  for (QAction* a : aktionen)
    if (a->text().startsWith(QStringLiteral("aktuelles"))) a->setEnabled(mit_ereignis);
  menue_->popup(global);
}

void ereignis_steuer::tastatur_menue() {
  menue_zeigen(mapToGlobal(QPoint(5, 5)));
}

void ereignis_steuer::contextMenuEvent(QContextMenuEvent* e) {
  // A right click opens the menu at the pointer; a menu key or any other reason places it as
  // Shift+F10 does.
  if (e->reason() == QContextMenuEvent::Mouse)
    menue_zeigen(e->globalPos());
  else
    tastatur_menue();
  e->accept();
}

void ereignis_steuer::closeEvent(QCloseEvent* e) {
  // Only the first close event hands back the method, stores the position and calls the callback;
  // any later close event is just accepted.
  if (!geschlossen_) {
    geschlossen_ = true;
    ws_.close_event_control(methode());
    profil_.setValue(kX, pos().x());
    profil_.setValue(kY, pos().y());
    if (rr_.auffrischen) rr_.auffrischen();
  }
  e->accept();
}

void ereignis_steuer::keyPressEvent(QKeyEvent* e) {
  // Escape is handled by escape_closes, and every other key goes to the default handling.
  if (!escape_closes(this, e)) QWidget::keyPressEvent(e);
}

}  // namespace shell
