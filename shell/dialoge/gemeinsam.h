// What every dialog of this library shares: text conversions and the message callback.
#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace dialoge {

// A message box; the program shows it, tests record it.
using Meldung = std::function<void(const std::string&)>;

inline QString q(std::string_view t) {
  return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}
inline std::string s(const QString& t) {
  return t.toStdString();
}

// Shows the text through the callback, or in a message box of its own when there is none.
void melden(const Meldung& meldung, QWidget* parent, const std::string& text);

}  // namespace dialoge
