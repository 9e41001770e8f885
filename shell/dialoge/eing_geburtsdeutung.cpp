/*
 * Shows whom a birth chart interpretation is for in a read-only field, with a note on where the
 * text document is saved, plus the shared OK/Abbrechen buttons; fuer() returns the text as passed
 * in.
 */
#include "shell/dialoge/eing_geburtsdeutung.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/dialoge/gemeinsam.h"

namespace dialoge {

eing_geburtsdeutung::eing_geburtsdeutung(const QString& fuer, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Deutung des Geburtshoroskops"));
  setObjectName(QStringLiteral("eing_geburtsdeutung"));
  fuer_ = new QLineEdit(fuer);
  fuer_->setObjectName(QStringLiteral("fuer"));
  fuer_->setReadOnly(true);
  fuer_->setMinimumWidth(320);
  auto* hinweis = new QLabel(QString::fromUtf8(kHinweis));
  hinweis->setObjectName(QStringLiteral("hinweis"));
  hinweis->setWordWrap(true);
  auto* form = new QFormLayout;
  form->addRow(QString::fromUtf8("für:"), fuer_);
  // OK accepts and Abbrechen rejects through ok_cancel_buttons; the dialog adds no accept check of
  // its own.
  const OkCancel b = ok_cancel_buttons(this);
  auto* knoepfe = new QHBoxLayout;
  knoepfe->addStretch();
  knoepfe->addWidget(b.ok);
  knoepfe->addWidget(b.cancel);
  auto* l = new QVBoxLayout(this);
  l->addLayout(form);
  l->addWidget(hinweis);
  l->addLayout(knoepfe);
}

QString eing_geburtsdeutung::fuer() const {
  return fuer_->text();
}

}  // namespace dialoge
