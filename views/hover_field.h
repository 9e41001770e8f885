// The field at the left of the selection bar that names the symbol under the pointer in a
// wheel: the body's glyph as high as the bar and its position.
#pragma once

#include <QWidget>

#include "views/symbol_book.h"
#include "views/tarvic_view.h"

namespace views {

class HoverField : public QWidget {
  Q_OBJECT
 public:
  explicit HoverField(QWidget* parent = nullptr);
  void show_hover(const HoverInfo& info);
  const HoverInfo& shown() const { return info_; }
  // The text shown, glyphs by their names ("Sonne 10 Widder 00' 00\""); empty when cleared.
  QString plain_text() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  HoverInfo info_;
  SymbolBook book_;
};

}  // namespace views
