// The period lists in the program: computing a list with the program's settings, the
// profile values the dialog starts from and stores.
#pragma once

#include <QSettings>
#include <optional>
#include <string>

#include "analysis/period_lists.h"
#include "chart/horoskop.h"
#include "document/period_lists.h"
#include "views/list_view.h"

namespace shell {

class Anwendung;

// The list of `s` for `radix`: the transit search over the daily position cache in `cache`,
// or a progression list. Nothing, with the message in `fehler`, when it fails. `vorschau`:
// the transit search in the form of the yearly preview (the two house entries first).
std::optional<views::ListContent> liste_berechnen(Anwendung& app, const chart::horoskop& radix,
                                                  const analysis::ListSettings& s,
                                                  std::string& fehler, bool vorschau = false);

// "List-Aspekte", "Transit-Darstellung", "Progressions-Darstellung" of section "Generell".
document::ListProfile listen_profil(QSettings& profil);
void listen_profil_schreiben(QSettings& profil, const analysis::ListSettings& s);

}  // namespace shell
