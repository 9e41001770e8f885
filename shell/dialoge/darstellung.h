// The display settings sheet "Darstellung und Farben" with its four pages, a live preview of
// a wheel and the symbol combos.
#pragma once

#include <QColor>
#include <QComboBox>
#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "analysis/orbs.h"
#include "chart/horoskop.h"
#include "settings/bildschirm_para.h"
#include "views/symbol_book.h"

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace dialoge {

// Colour and font choosers and message boxes; tests replace them.
struct DisplaySheetServices {
  // The colour chooser preset with `start` and the 16 custom colour slots, which it may
  // change; nothing when cancelled.
  std::function<std::optional<QColor>(QWidget* parent, const QColor& start,
                                      std::array<std::uint32_t, 16>& eigene)>
      colour;
  // The font chooser preset with `face`; nothing when cancelled.
  std::function<std::optional<QString>(QWidget* parent, const QString& face)> font;
  std::function<void(QWidget* parent, const QString& text)> message;
  static DisplaySheetServices standard();
};

// What the sheet needs besides the settings object.
struct DisplaySheetContext {
  // The chart drawn in the preview; a built-in example when null or not calculated.
  const chart::horoskop* example = nullptr;
  std::vector<int> selected;                     // the drawn bodies; all when empty
  const analysis::orb_tables_t* orbs = nullptr;  // the shipped tables when null
  std::filesystem::path file;                    // "bild_par.ini"; not written when empty
  std::function<void()> applied;                 // the views redraw (after OK, Apply, Cancel)
  DisplaySheetServices services = DisplaySheetServices::standard();
};

// Owner-drawn combo: each item is a row of symbol-font codes drawn as real glyphs, 50 units
// high; the item's data is its index unless given.
class CSymbComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit CSymbComboBox(QWidget* parent = nullptr);
  void add_symbols(const std::vector<std::uint8_t>& codes, int set, const QString& tip = {});
  std::vector<std::uint8_t> codes(int index) const;
  int symbol_set(int index) const;
  static constexpr int kItemHeight = 50;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  views::SymbolBook book_;
};

// The sheet itself ("Ini_Darst_Bild_Sheet"). The controls edit a working copy that the
// preview draws; "Übernehmen" and OK copy it into the settings object (OK also writes the
// file); "Abbrechen" puts the object back as it was when the sheet opened.
class Ini_Darst_Bild_Sheet : public QDialog {
  Q_OBJECT
 public:
  Ini_Darst_Bild_Sheet(storage::bildschirm_para& bild, DisplaySheetContext umfeld,
                       QWidget* parent = nullptr);

  const storage::bildschirm_para& working_copy() const { return arbeit_; }
  QTabWidget* pages() const { return seiten_; }
  // True when OK found the file unwritable (the settings still took effect).
  bool write_failed() const { return schreibfehler_; }

  void apply();  // "Übernehmen"
  void done(int r) override;

  static const char* const kWriteError;

 private:
  QWidget* seite_tierkreis();
  QWidget* seite_planeten();
  QWidget* seite_haeuser();
  QWidget* seite_aspekte();
  // The colour group of a page: item buttons, group buttons, "Auswahl löschen", "Farbe
  // auswählen". `farben` reaches the colours of the items in the working copy.
  struct Farbgruppe {
    std::vector<QPushButton*> knoepfe;
    std::function<std::uint32_t&(std::size_t)> farbe;
    std::function<QIcon(std::size_t)> symbol;
    const char* fehlt = "";  // message when nothing is selected
  };
  void gruppe_waehlen(Farbgruppe& g, std::initializer_list<std::size_t> items);
  void farbe_waehlen(Farbgruppe& g);
  void symbole_auffrischen(Farbgruppe& g);
  bool einzelfarbe(std::uint32_t& ziel);
  void geaendert();
  QIcon glyph_icon(std::uint8_t code, int set, std::uint32_t rgb);
  QIcon linien_icon(int stil);
  void aspekt_namen_zeigen();

  storage::bildschirm_para& bild_;
  storage::bildschirm_para vorher_;  // as the sheet found it
  storage::bildschirm_para arbeit_;
  DisplaySheetContext umfeld_;
  chart::horoskop beispiel_;
  analysis::orb_tables_t orbs_;
  views::SymbolBook book_;
  QTabWidget* seiten_ = nullptr;
  QWidget* vorschau_ = nullptr;
  Farbgruppe zeichen_, planeten_, aspekte_;
  std::array<CSymbComboBox*, 4> varianten_{};
  std::array<QSpinBox*, 14> breiten_{};
  QLabel* font_name_ = nullptr;
  QLabel* stil_hinweis_ = nullptr;
  bool schreibfehler_ = false;
};

// "Darstellung und Farben" (command 32782): opens the sheet modally on page `seite` (the page
// last used in the document; written back) and returns true when closed with OK. Then `bild`
// holds the new settings, the file `umfeld.file` is written anew and `applied` has run.
// With "Abbrechen" `bild` is as it was before.
bool edit_display_settings(QWidget* parent, storage::bildschirm_para& bild,
                           DisplaySheetContext umfeld, int* seite = nullptr);

}  // namespace dialoge
