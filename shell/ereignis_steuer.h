// The event control "Ereignissteuerung": applies a chosen event of the document with a chosen
// method to the current charts, and edits the document's event list.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>

#include "document/workspace.h"

class QComboBox;
class QMenu;
class QSettings;

namespace shell {

struct SteuerRueckrufe {
  // After the closing step gave the current charts back (the workspace has refreshed the
  // views; this is for the other chart windows and the selectors). May be empty.
  std::function<void()> auffrischen;
};

class ereignis_steuer : public QWidget {
  Q_OBJECT
 public:
  // "&Ereignissteuerung": with an empty event list "Neues Ereignis eingeben" runs first; the
  // open control is activated; else a new one is opened at the stored position. nullptr when
  // the event list stays empty.
  static ereignis_steuer* oeffnen(QPointer<ereignis_steuer>& offen, document::Workspace& ws,
                                  QWidget* owner, QSettings& profil, SteuerRueckrufe rr);
  // A new event ("&Hier und Jetzt", "Neues Ereignis eingeben", "... aus Datenbank"): the open
  // control is refilled with it selected, else one is opened showing it.
  static ereignis_steuer* zeigen(QPointer<ereignis_steuer>& offen, document::Workspace& ws,
                                 QWidget* owner, QSettings& profil, SteuerRueckrufe rr,
                                 const chart::ereignis& e);

  ereignis_steuer(document::Workspace& ws, QWidget* owner, QSettings& profil, SteuerRueckrufe rr);

  // Refills "Ereignis-Auswahl" (the event of that name selected, else the first) and
  // "Methode:" is left alone; an empty event list closes the control.
  void fuellen(const chart::ereignis* auswahl = nullptr);
  // The event selected, as its index in the document's event list.
  std::optional<std::size_t> aktuelles() const;
  std::size_t methode() const;  // the method shown
  // "Für 1 --> 1" (0, 0), "Für 1 --> 2" (0, 1), "Für 2 --> 2" (1, 1).
  bool anwenden(int quelle, int ziel);
  // The context menu's commands; the document's items of the same names call the last two.
  bool neues_ereignis();
  bool ereignis_aus_datenbank();
  bool aktuelles_aendern();
  bool aktuelles_loeschen();
  // The context menu at a global position (a right click at the pointer, Shift+F10 5 pixels
  // into the client area).
  void menue_zeigen(const QPoint& global);
  QMenu* menue() const { return menue_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  void methoden_fuellen();
  void tastatur_menue();

  document::Workspace& ws_;
  QSettings& profil_;
  SteuerRueckrufe rr_;
  QComboBox* auswahl_;
  QComboBox* methode_;
  QMenu* menue_;
  bool geschlossen_ = false;
};

}  // namespace shell
