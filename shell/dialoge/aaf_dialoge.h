// AAF exchange: "Horoskop exportieren" with the question "AAF_EXPORT2", and the import with
// "AAF Datei lesen" and "Importiere Horoskope aus AAF Datei".
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "chart/horoskop.h"
#include "shell/dialoge/gemeinsam.h"
#include "storage/aaf.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace dialoge {

// `aaf_datei_waehlen`: the file and the kind of export.
struct aaf_ziel {
  std::filesystem::path datei;
  bool mit_positionen = false;  // "Aaf ABC (auch Planetendaten)"
  bool anfuegen = false;        // "Anfügen" to an existing file
};

class aaf_export_dlg : public QDialog {
  Q_OBJECT
 public:
  // `name`: the chart exported, shown so that the user sees what goes into the file.
  aaf_export_dlg(const std::filesystem::path& vorgabe, const QString& name,
                 QWidget* parent = nullptr);
  aaf_ziel ziel() const;

 private:
  QRadioButton* ab_;
  QRadioButton* abc_;
  QLineEdit* datei_;
};

// "AAF_EXPORT2": the answer for an existing file.
enum class aaf_vorhanden { ueberschreiben, anfuegen, abbrechen };
class aaf_export2 : public QDialog {
  Q_OBJECT
 public:
  explicit aaf_export2(QWidget* parent = nullptr);
  aaf_vorhanden antwort() const { return antwort_; }

 private:
  aaf_vorhanden antwort_ = aaf_vorhanden::abbrechen;
};

// The file proposed for a chart: its name with ".aaf" in `ordner`, characters that no file
// name may hold replaced.
std::filesystem::path aaf_vorschlag(const chart::horoskop& h, const std::filesystem::path& ordner);

// The export dialog and, for an existing file, "AAF_EXPORT2"; nothing when cancelled.
std::optional<aaf_ziel> aaf_datei_waehlen(QWidget* parent, const chart::horoskop& h,
                                          const std::filesystem::path& ordner);

// "AAF E&xport": the chart written into the chosen file (overwritten or appended), proposed in
// `ordner`. False when cancelled or the file cannot be opened (nothing is written then).
bool aaf_exportieren(QWidget* parent, const chart::horoskop& h,
                     const std::filesystem::path& ordner);

// "AAF Datei lesen": the full path of an existing file, or nothing.
class aaf_datei_lesen : public QDialog {
  Q_OBJECT
 public:
  aaf_datei_lesen(Meldung meldung, QWidget* parent = nullptr);
  QString pfad() const;
  void accept() override;

 private:
  Meldung meldung_;
  QLineEdit* pfad_;
};

// "Importiere Horoskope aus AAF Datei": person by person. `uebernehmen` calculates the person
// as a radix chart and adds it to the document as the current chart; false stops the import
// (for example a full chart list).
class aaf_import_dlg : public QDialog {
  Q_OBJECT
 public:
  aaf_import_dlg(std::string datei_bytes, std::uint8_t hausflg,
                 std::function<bool(chart::horoskop&)> uebernehmen, QWidget* parent = nullptr);
  // False when the file holds no person (the dialog has nothing to show).
  bool hat_person() const { return person_.has_value(); }
  std::size_t importiert() const { return importiert_; }

  void importieren();
  void alle_importieren();
  void uebergehen();

 private:
  void naechste();
  bool eine_uebernehmen();

  std::unique_ptr<storage::aaf_leser> leser_;
  std::uint8_t hausflg_;
  std::function<bool(chart::horoskop&)> uebernehmen_;
  std::optional<chart::horoskop> person_;
  std::size_t importiert_ = 0;
  QLabel* name_;
};

// "AAF Import": both dialogs; the number of persons taken into the document.
std::size_t aaf_importieren(QWidget* parent, std::uint8_t hausflg,
                            const std::function<bool(chart::horoskop&)>& uebernehmen,
                            Meldung meldung);

}  // namespace dialoge
