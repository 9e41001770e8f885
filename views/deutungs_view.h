// The interpretation view: the single-topic text of a wheel click ("deut.rtf", plain text)
// on a scrollable page. Short lines are headings in the larger font, longer ones are wrapped
// in the smaller one, an empty line is a small gap.
#pragma once

#include <QFont>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>

namespace views {

class DeutungsView : public QScrollArea {
  Q_OBJECT
 public:
  static constexpr int kMinBreite = 320;
  static constexpr int kRand = 5;
  static constexpr int kLeerzeile = 10;
  static constexpr int kKurzeZeile = 35;  // characters: below this the larger font
  static constexpr int kMaxZeile = 1999;
  static constexpr const char* kFontFehler = "Fonterror- Der Font ist nicht verfügbar";

  explicit DeutungsView(QWidget* parent = nullptr);
  // The file shown, read at once.
  void set_file(const std::filesystem::path& path);
  // Reads the file again (after each click wrote it anew).
  void reload();
  const QStringList& lines() const { return lines_; }
  // The two fonts (12 and 10 points of the system's sans serif); none when no font exists.
  std::optional<QFont> font_gross() const;
  std::optional<QFont> font_klein() const;
  // Lays the text out for a page of `width` pixels, drawing it when `p` is given; returns the
  // height used.
  int layout(QPainter* p, int width) const;

 signals:
  // Once per view when the fonts cannot be made; nothing is drawn then.
  void font_error(const QString& text);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  friend class DeutungsSeite;
  void fit_page();
  void paint_page(QPainter& p);
  std::filesystem::path path_;
  QStringList lines_;
  bool font_error_sent_ = false;
};

}  // namespace views
