#include "shell/dialoge/gemeinsam.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace dialoge {

void melden(const Meldung& meldung, QWidget* parent, const std::string& text) {
  if (meldung) {
    meldung(text);
    return;
  }
  QMessageBox::information(parent, QStringLiteral("Vireon"), to_qstring(text));
}

QPushButton* named_button(const char* text, const char* name) {
  auto* b = new QPushButton(QString::fromUtf8(text));
  b->setObjectName(QString::fromUtf8(name));
  return b;
}

OkCancel ok_cancel_buttons(QDialog* dialog) {
  OkCancel b{named_button("OK", "ok"), named_button("Abbrechen", "abbrechen")};
  b.ok->setDefault(true);
  QObject::connect(b.ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return b;
}

}  // namespace dialoge
