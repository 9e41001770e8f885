// What every dialog of this library shares: the text conversions and the message callback.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "views/qt_text.h"

class QDialog;
class QGroupBox;
class QPrinter;
class QPushButton;
class QSpinBox;
class QWidget;

namespace dialoge {

// A message box; the program shows it, tests record it.
using Meldung = std::function<void(const std::string&)>;

using views::to_qstring;
using views::to_std_string;

// Shows the text through the callback, or in a message box of its own when there is none.
void melden(const Meldung& meldung, QWidget* parent, const std::string& text);

// A spin box with its object name, range and value (clamped); it reports only finished input.
QSpinBox* named_spin(const char* name, int lo, int hi, int value);

// A push button with its label and object name (the tests find it by the name).
QPushButton* named_button(const char* text, const char* name);

// "OK" (the default, accepts the dialog) and "Abbrechen" (rejects it), named "ok" and
// "abbrechen".
struct OkCancel {
  QPushButton* ok;
  QPushButton* cancel;
};
OkCancel ok_cancel_buttons(QDialog* dialog);

// The group "Drucker": the chosen printer or PDF file (label "drucker", the whole name also as
// its tool tip) and "Drucker Auswahl" (button "drucker_auswahl"), which opens the system's
// printer choice for `printer` and shows the new choice.
QGroupBox* printer_box(QWidget* parent, QPrinter& printer);

// Dots per inch of a print; pen widths of the print are in these dots.
inline constexpr int kPrintResolution = 300;

// The printer both print commands start from: A4 portrait at the print resolution (pen
// widths are in its dots), named `document` in the print queue.
std::unique_ptr<QPrinter> a4_printer(const QString& document);

// The save dialog for "Drucken in Datei" (a PDF file; empty when cancelled) and the warning
// box of a failed print: the defaults of the print commands, replaced in tests.
QString ask_pdf_file(QWidget* parent);
void warn_print(QWidget* parent, const QString& text);

}  // namespace dialoge
