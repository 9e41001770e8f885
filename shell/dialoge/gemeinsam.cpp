#include "shell/dialoge/gemeinsam.h"

#include <QMessageBox>

namespace dialoge {

void melden(const Meldung& meldung, QWidget* parent, const std::string& text) {
  if (meldung) {
    meldung(text);
    return;
  }
  QMessageBox::information(parent, QStringLiteral("Vireon"), to_qstring(text));
}

}  // namespace dialoge
