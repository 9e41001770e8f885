#include "storage/document.h"

#include "settings/settings_file.h"

namespace storage {
namespace {

void kopf(base::Archive& ar, dokument& d) {
  ar.io(d.aktiv_1, d.aktiv_2, d.seitenfeld, d.reserviert_1, d.ereignis_typ, d.reserviert_2,
        d.such_parameter);
}

// The supply of a capped list: a new record while there is room, else the last one is
// taken out, cleared and used again.
template <class T>
T& versorgen(std::vector<T>& liste) {
  if (liste.size() >= kListenGrenze) {
    liste.pop_back();
  }
  return liste.emplace_back();
}

std::optional<std::size_t> aktuell(std::int32_t aktiv, std::size_t n) {
  if (n == 0) return std::nullopt;
  if (aktiv < 0 || static_cast<std::size_t>(aktiv) >= n) return 0;
  return static_cast<std::size_t>(aktiv);
}

}  // namespace

std::optional<std::size_t> dokument::erstes_aktuelles() const {
  return aktuell(aktiv_1, horoskope.size());
}

std::optional<std::size_t> dokument::zweites_aktuelles() const {
  return aktuell(aktiv_2, horoskope.size());
}

std::vector<std::uint8_t> dokument_schreiben(const dokument& dok) {
  dokument d = dok;  // the archive operations take their objects by reference
  base::Archive ar;
  kopf(ar, d);
  auto n1 = static_cast<std::uint32_t>(d.horoskope.size());
  ar.io(n1);
  for (chart::horoskop& h : d.horoskope) ar.io(h);
  auto n2 = static_cast<std::uint32_t>(d.ereignisse.size());
  ar.io(n2);
  for (chart::ereignis& e : d.ereignisse) ar.io(e);
  return ar.take_bytes();
}

void dokument_lesen(dokument& dok, std::span<const std::uint8_t> bytes) {
  dokument d;
  base::Archive ar(bytes);
  kopf(ar, d);
  // The counts are not trusted for allocation: every record takes its bytes, so a false
  // count ends with the archive error at the end of the file.
  const auto n1 = ar.read<std::uint32_t>();
  for (std::uint32_t i = 0; i < n1; ++i) ar.io(versorgen(d.horoskope));
  const auto n2 = ar.read<std::uint32_t>();
  for (std::uint32_t i = 0; i < n2; ++i) ar.io(versorgen(d.ereignisse));
  if (auto a = d.erstes_aktuelles()) d.aktiv_1 = static_cast<std::int32_t>(*a);
  if (auto a = d.zweites_aktuelles()) d.aktiv_2 = static_cast<std::int32_t>(*a);
  dok = std::move(d);
}

bool dokument_speichern(const std::filesystem::path& pfad, const dokument& dok) {
  return base::write_output_file(pfad, dokument_schreiben(dok));
}

std::optional<dokument> dokument_oeffnen(const std::filesystem::path& pfad, std::string* fehler) {
  std::string grund;
  const auto bytes = datei_lesen_begrenzt(pfad, kMaxEinstellungsDatei, grund);
  if (!bytes) {
    if (fehler) *fehler = grund;
    return std::nullopt;
  }
  dokument d;
  try {
    dokument_lesen(d, std::span<const std::uint8_t>(
                          reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
  } catch (const base::ArchiveError& e) {
    if (fehler) *fehler = e.what();
    return std::nullopt;
  }
  return d;
}

}  // namespace storage
