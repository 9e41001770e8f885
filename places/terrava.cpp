/*
 * Finds places in a country's packed atlas files and reads their zone tables, turning a place name
 * and date into coordinates and a time difference. ort_suchen and zonen_verlauf_suchen drive a
 * terrava_suche in a fixed order: land_setzen picks the country directory, bibliothek_laden loads
 * the external decoder, and orte_lesen unpacks a place file and scans its fixed-size records for a
 * folded name key. Unpacking tries a memory file first and a private temporary folder second, both
 * capped at kReadLimit. zeitzone_lesen and zonen_verlauf_lesen then follow "=" redirects between
 * zone tables up to kMaxUmleitungen.
 */
#include "places/terrava.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "base/stored_path.h"
#include "places/oem.h"
#include "places/zonen.h"

namespace places {

namespace fs = std::filesystem;

namespace {

// Longest redirect chain ("=REF" entries) followed before the look-up gives up.
constexpr int kMaxUmleitungen = 16;

// Each listed byte maps to an upper-case base letter and 0xDF to 's', which ascii_upper in
// name_normieren then raises; every other byte passes unchanged, so keys keep their length.
char fold(unsigned char b) {
  switch (b) {
    case 0x84:
    case 0x85:
    case 0xA0:
    case 0x83:
    case 0x86:
    case 0x8E:
    case 0x8F:
    case 0x92:
    case 0xE4:
    case 0xC4:
    case 0xE1:
      return 'A';
    case 0x9A:
    case 0x81:
    case 0xA3:
    case 0x97:
    case 0x96:
    case 0xFC:
    case 0xDC:
      return 'U';
    case 0x94:
    case 0x95:
    case 0xA2:
    case 0x93:
    case 0x99:
    case 0xF6:
    case 0xD6:
      return 'O';
    case 0xA1:
    case 0x8D:
    case 0x8B:
    case 0x8C:
      return 'I';
    case 0xA5:
    case 0xA4:
      return 'N';
    case 0xDF:
      return 's';
    case 0x80:
      return 'C';
    case 0x90:
      return 'E';
    default:
      return static_cast<char>(b);
  }
}

// Only ASCII letters change; bytes of 0x80 and above pass untouched whatever the signedness of
// char.
char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Only spaces and tabs are trimmed; an all-blank string gives an empty one.
std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

struct format {
  std::size_t size;
  std::size_t ref_len;  // room of the zone reference
};
// Record layout: name length at 0, name in bytes 1 to 50, zone reference length at 51, reference
// from 52 over ref_len bytes, then longitude and latitude of a length byte plus six bytes each.
// For A the longitude sits at 57 and the latitude at 64, ending at 71; for B at 55 and 62, ending
// at 69.
constexpr format kFormatA{71, 5};
constexpr format kFormatB{69, 3};

// A text field: length byte, then room for the characters; a zero byte ends it early, and
// padded fields are then filled with blanks.
std::string feld(const unsigned char* p, std::size_t n, bool auffuellen) {
  std::string s;
  for (std::size_t i = 0; i < n && p[i] != 0; ++i) s.push_back(static_cast<char>(p[i]));
  // A padded field is always exactly n bytes long, whether it ended at a zero byte or at n.
  if (auffuellen) s.resize(n, ' ');
  return s;
}

void orte_scannen(std::span<const unsigned char> datei, std::string_view schluessel,
                  const format& f, std::vector<ort_treffer>& treffer) {
  // A trailing partial record is never read, and scanning stops once kMaxTreffer hits are
  // collected.
  for (std::size_t off = 0; off + f.size <= datei.size() && treffer.size() < kMaxTreffer;
       off += f.size) {
    const unsigned char* r = datei.data() + off;
    const std::size_t n_name = r[0];
    const std::size_t n_ref = r[51];
    const unsigned char* lon = r + 52 + f.ref_len;
    const unsigned char* lat = lon + 7;
    // A length byte larger than its room marks a record that doesn't fit this format; the bound
    // also keeps every feld read inside the record.
    if (n_name > 50 || n_ref > f.ref_len || lon[0] > 6 || lat[0] > 6) continue;
    const std::string name = feld(r + 1, n_name, false);
    const std::string key = name_normieren(name);
    // Prefix match: "BERLIN" finds both "BERLIN", flagged exact, and "BERLINCHEN", not exact; an
    // empty key matches every record.
    if (key.substr(0, schluessel.size()) != schluessel) continue;
    // Matching ran on the raw code page bytes; only the returned name is converted to UTF-8.
    treffer.push_back({oem_to_utf8(name), feld(r + 52, n_ref, true), feld(lon + 1, lon[0], true),
                       feld(lat + 1, lat[0], true), key.size() == schluessel.size()});
  }
}

std::string ascii_lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

std::string teil(const std::string& s, std::size_t pos, std::size_t n) {
  // An out-of-range start gives an empty string instead of the exception substr would throw.
  return pos < s.size() ? s.substr(pos, n) : std::string();
}

// Owns one descriptor and closes it on destruction; copies are deleted so it is closed exactly
// once.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Reads the whole file from offset 0, at most `limit` bytes; nullopt on a read error or
// when there is more.
std::optional<std::string> read_all(int fd, std::size_t limit) {
  std::string out;
  char buf[65536];
  for (;;) {
    // pread at the bytes read so far reads from the start whatever the descriptor's own offset is;
    // EINTR is retried.
    const ssize_t n = ::pread(fd, buf, sizeof buf, static_cast<off_t>(out.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) return out;
    // A file of exactly limit bytes still passes; one byte more gives nullopt.
    if (out.size() + static_cast<std::size_t>(n) > limit) return std::nullopt;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

// The packed file opened for reading: a regular file whose length field declares at most
// kMaxUnpacked bytes.
int open_packed(const fs::path& datei) {
  // O_NONBLOCK keeps open from waiting on a FIFO, which S_ISREG then rejects.
  const int fd = ::open(datei.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  unsigned char head[4] = {0, 0, 0, 0};
  // The first four bytes are a little-endian length, so 00 00 01 00 declares 65536. A file shorter
  // than four bytes is accepted.
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                  (::pread(fd, head, 4, 0) < 4 ||
                   (static_cast<std::uint32_t>(head[0]) | static_cast<std::uint32_t>(head[1]) << 8 |
                    static_cast<std::uint32_t>(head[2]) << 16 |
                    static_cast<std::uint32_t>(head[3]) << 24) <= kMaxUnpacked ||
                   head[3] >= 0x80);  // a negative length unpacks to nothing
  if (!ok) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string fd_path(int fd) {
  // The Linux name through which another open reaches the same file as this descriptor.
  return "/proc/self/fd/" + std::to_string(fd);
}

// Room for the longest unpacked file: the last match may run 59 bytes past the length.
constexpr std::size_t kReadLimit = std::size_t{kMaxUnpacked} + 64;

// Degrees of a packed degrees.minutes value (13.24 = 13°24').
double dmm_grad(double dmm) {
  const double grad = std::trunc(dmm);
  // 13.24 gives 13 + 0.24 * 100 / 60 = 13.4, and -13.24 gives -13.4, because trunc rounds toward
  // zero.
  return grad + (dmm - grad) * 100.0 / 60.0;
}

}  // namespace

// Strips trailing blanks only, then folds and raises each byte, one byte in for one out: "Bonn  "
// becomes "BONN".
std::string name_normieren(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string out;
  out.reserve(text.size());
  for (char c : text) out.push_back(ascii_upper(fold(static_cast<unsigned char>(c))));
  return out;
}

std::string suchschluessel(std::string_view ort_utf8) {
  // Typed UTF-8 names go through the folding conversion so they meet the record keys in the same
  // byte form.
  return name_normieren(utf8_to_oem_folded(ort_utf8));
}

std::vector<ort_treffer> orte_suchen_in(std::span<const unsigned char> datei,
                                        std::string_view schluessel) {
  std::vector<ort_treffer> treffer;
  orte_scannen(datei, schluessel, kFormatA, treffer);
  // Format B is scanned only when A finds nothing, so the hits of one call never mix the two
  // layouts.
  if (treffer.empty()) orte_scannen(datei, schluessel, kFormatB, treffer);
  return treffer;
}

std::optional<std::size_t> eindeutiger_treffer(const std::vector<ort_treffer>& treffer) {
  // Only a single exact hit counts as unique; one prefix-only hit still has to be chosen.
  if (treffer.size() == 1 && treffer[0].genau) return 0;
  return std::nullopt;
}

double koordinate_lesen(const std::string& text, bool laenge) {
  int grad = 0;
  char richtung = ' ';
  int minuten = 0;
  // Degrees, one direction letter and minutes: "9E59" gives 9.59 and "170W30" gives -170.30. Parts
  // that don't parse stay 0, so empty text reads as 0.
  std::sscanf(text.c_str(), "%d%c%d", &grad, &richtung, &minuten);
  double wert = grad + minuten / 100.0;
  if (laenge ? (richtung == 'W' || richtung == 'w') : (richtung == 'S' || richtung == 's')) {
    wert = -wert;
  }
  return wert;
}

std::string buchstaben_datei(unsigned char b) {
  // The one-letter place file named after the key's first byte, converted to UTF-8 for the file
  // system.
  return oem_to_utf8(std::string(1, static_cast<char>(b))) + ".trd";
}

fs::path finde_eintrag(const fs::path& verzeichnis, const std::string& name) {
  // Empty names, names with '/', and "." and ".." give no result, so any path returned is a direct
  // entry of verzeichnis.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
    return {};
  }
  std::error_code ec;
  const fs::path direkt = verzeichnis / name;
  // The exact name is tried first; otherwise the first entry whose ASCII-lowered name matches is
  // taken, in the order the directory lists them.
  if (fs::exists(direkt, ec)) return direkt;
  const std::string gesucht = ascii_lower(name);
  for (fs::directory_iterator it(verzeichnis, ec), end; !ec && it != end; it.increment(ec)) {
    if (ascii_lower(it->path().filename().string()) == gesucht) return it->path();
  }
  return {};
}

fs::path atlas_wurzel(const std::string& tr_pfad) {
  // An empty setting means the current directory.
  return tr_pfad.empty() ? fs::path(".") : base::path_from_stored(tr_pfad);
}

bool ist_terrava_verzeichnis(const fs::path& wurzel) {
  std::error_code ec;
  const fs::path d = finde_eintrag(wurzel, "D");
  const fs::path ch = finde_eintrag(wurzel, "Ch");
  // Both entries must exist, found case-insensitively, and both must be directories.
  return !d.empty() && !ch.empty() && fs::is_directory(d, ec) && fs::is_directory(ch, ec);
}

terrava_suche::terrava_suche(const atlas_einstellungen& einstellungen, atlas_ui& ui)
    : einstellungen_(einstellungen), ui_(ui) {}

terrava_suche::~terrava_suche() {
  bibliothek_entladen();
}

bool terrava_suche::bibliothek_laden() {
  // Any earlier library is released first, so one object holds at most one handle.
  bibliothek_entladen();
  bibliothek_ = dlopen(einstellungen_.bibliothek.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (bibliothek_ == nullptr) return false;
  // A missing symbol still returns true; decodetrva_ then stays null and atlas_entpacken returns
  // nullopt.
  decodetrva_ =
      reinterpret_cast<void (*)(const char*, const char*)>(dlsym(bibliothek_, "decodetrva"));
  return true;
}

void terrava_suche::bibliothek_entladen() {
  if (bibliothek_ != nullptr) dlclose(bibliothek_);
  // Both are cleared so no later call uses a function of an unloaded library.
  bibliothek_ = nullptr;
  decodetrva_ = nullptr;
}

bool terrava_suche::land_setzen(const std::string& code) {
  land_code_ = code;
  // Cleared first, so a failed call leaves no directory of an earlier country behind.
  land_verzeichnis_.clear();
  const fs::path dir = finde_eintrag(atlas_wurzel(einstellungen_.wurzel), code);
  std::error_code ec;
  if (dir.empty() || !fs::is_directory(dir, ec)) return false;
  land_verzeichnis_ = dir;
  return true;
}

std::optional<std::string> terrava_suche::atlas_entpacken(const fs::path& datei) {
  std::error_code ec;
  if (datei.empty() || !fs::is_regular_file(datei, ec)) return std::nullopt;
  const auto rw = fs::perms::owner_read | fs::perms::owner_write;
  if ((fs::status(datei, ec).permissions() & rw) != rw) {
    fs::permissions(datei, rw, fs::perm_options::add, ec);  // may fail on a read-only install
  }
  // Without the decoder nothing is unpacked, even after the permissions were changed.
  if (decodetrva_ == nullptr) return std::nullopt;
  return unpack_atlas_file(decodetrva_, datei);
}

std::vector<ort_treffer> terrava_suche::orte_lesen(const std::string& schluessel) {
  fs::path datei = finde_eintrag(land_verzeichnis_, "terrava.trd");
  // The single place file of the country comes first; otherwise the file of the key's first
  // letter. An empty key with no single file finds nothing.
  if (datei.empty() && !schluessel.empty()) {
    datei = finde_eintrag(land_verzeichnis_,
                          buchstaben_datei(static_cast<unsigned char>(schluessel[0])));
  }
  const auto inhalt = atlas_entpacken(datei);
  if (!inhalt) return {};
  return orte_suchen_in(
      std::span(reinterpret_cast<const unsigned char*>(inhalt->data()), inhalt->size()),
      schluessel);
}

int terrava_suche::zeitzone_lesen(const std::string& zonen_ref, const std::string& datum,
                                  const std::string& zeit) {
  // "31.03.2024" becomes the key "20240331", in the order the tables compare.
  const std::string datum_schluessel = teil(datum, 6, 4) + teil(datum, 3, 2) + teil(datum, 0, 2);
  const auto zeit_n = zeit_normieren(zeit);
  std::string wert;
  std::string letztes_datum;
  int ergebnis = 0;
  std::string ref = zonen_ref;
  // Runs only when the time normalises, and reads at most kMaxUmleitungen + 1 tables.
  for (int umleitungen = 0; zeit_n && umleitungen <= kMaxUmleitungen; ++umleitungen) {
    int tafel = 1;
    std::string nummer;
    // A five-character reference holds the file number and the table: "12007" reads table 7 of
    // file "012". Any other reference is the file number, padded to three digits, with table 1:
    // "7" gives "007".
    if (ref.size() == 5) {
      tafel = std::atoi(ref.substr(2, 3).c_str());
      nummer = "0" + ref.substr(0, 2);
    } else {
      nummer = ref;
      while (nummer.size() < 3) nummer.insert(0, "0");
    }
    // Country code, number and suffix: "D" and "012" give "D012.trd".
    const fs::path datei = finde_eintrag(land_verzeichnis_, land_code_ + nummer + ".trd");
    const auto inhalt = atlas_entpacken(datei);
    if (!inhalt) break;
    const tafel_ergebnis e =
        tafel_suchen(*inhalt, tafel, datum_schluessel, *zeit_n, wert, letztes_datum);
    // The missing table is reported, and the result below is still evaluated.
    if (e.tafel_fehlt) {
      char text[600];
      std::snprintf(text, sizeof text,
                    "Zonentafel #%d in %s nicht gefunden!\n\nMerken Sie sich bitte Datum, Zeit "
                    "und Ort,\n\nund wenden Sie sich an den Software-Hersteller",
                    tafel, datei.string().c_str());
      ui_.meldung(text);
    }
    if (e.ergebnis == tafel_ergebnis::art::umleitung) {
      // The next pass reads the referenced table; only the pass count bounds the chain here.
      ref = e.umleitung;
      continue;
    }
    if (e.ergebnis == tafel_ergebnis::art::gefunden) ergebnis = 1;
    // -1 marks a date after the table's last entry; wert then holds the last value in force.
    if (e.ergebnis == tafel_ergebnis::art::ende) ergebnis = -1;
    break;
  }
  // Found values other than LMT get '.' for ':' and ',' so sscanf in zeit_diff reads "1,00" as
  // 1.00.
  if (ergebnis != 0 && wert.rfind("LMT", 0) != 0) {
    for (char& c : wert) {
      if (c == ':' || c == ',') c = '.';
    }
  }
  // Stored on every outcome; zeit_diff reads it right after this call.
  zonen_wert_ = wert;
  if (ergebnis == -1) {
    ui_.meldung("Die Zeitzonen-Daten für diesen Ort enden am " + teil(letztes_datum, 0, 2) + "." +
                teil(letztes_datum, 2, 2) + "." + teil(letztes_datum, 4, 4) + ".\n\n" +
                "Möglicherweise ist dies ein Fehler, möglicherweise hat\n" +
                "sich die Zeitzone seit diesem Datum nicht mehr geändert.");
  }
  return ergebnis;
}

std::optional<double> terrava_suche::zeit_diff(const ort_treffer& treffer, const std::string& datum,
                                               double zeit) {
  // The date must hold at least "DD.MM.YYYY".
  if (datum.size() < 10) return std::nullopt;
  char zeit_text[64];
  // Two digits, a point and two decimals: 2.5 becomes "02.50" and 14.0 becomes "14.00".
  std::snprintf(zeit_text, sizeof zeit_text, "%05.2f", zeit);
  // Both 1 and -1 go on, so data that ended before the date still yields its last value.
  if (zeitzone_lesen(treffer.zonen_ref, datum, zeit_text) == 0) return std::nullopt;
  if (zonen_wert_.rfind("LMT", 0) == 0)
    return lmt_zeit_diff(koordinate_lesen(treffer.laenge, true));
  double wert = 0.0;
  if (std::sscanf(zonen_wert_.c_str(), "%lf", &wert) != 1) return std::nullopt;
  return wert;
}

std::optional<std::string> unpack_in_memory(DecodeFunction decode, const fs::path& datei) {
  const FileDescriptor in(open_packed(datei));
  if (in.get() < 0) return std::nullopt;
  // The output lives only in memory and is gone when out closes.
  const FileDescriptor out(::memfd_create("tarvic-atlas", MFD_CLOEXEC));
  if (out.get() < 0) return std::nullopt;
  const std::string in_path = fd_path(in.get());
  const std::string out_path = fd_path(out.get());
  // The library opens both by name: only where /proc shows this process's files.
  if (::access(out_path.c_str(), W_OK) != 0 || ::access(in_path.c_str(), R_OK) != 0)
    return std::nullopt;
  // The call returns nothing; the result is judged only by what read_all finds in the memory file.
  decode(in_path.c_str(), out_path.c_str());
  return read_all(out.get(), kReadLimit);
}

std::optional<std::string> unpack_in_private_folder(DecodeFunction decode, const fs::path& datei) {
  const FileDescriptor in(open_packed(datei));
  if (in.get() < 0) return std::nullopt;
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return std::nullopt;
  std::string folder_template = (base / "tarvic-XXXXXX").string();
  // mkdtemp creates a new folder with owner-only access; mkstemp below creates the file in it
  // exclusively.
  if (::mkdtemp(folder_template.data()) == nullptr) return std::nullopt;
  const fs::path folder = folder_template;
  std::string file_template = (folder / "trXXXXXX").string();
  std::optional<std::string> result;
  const int fd = ::mkstemp(file_template.data());
  if (fd >= 0) {
    const FileDescriptor out(fd);
    // Here the decoder gets the original path, since /proc names are not relied on in this route.
    decode(datei.c_str(), file_template.c_str());
    // The library replaced nothing of ours: it wrote through the name into our own file.
    result = read_all(out.get(), kReadLimit);
  }
  // Removed with its content on every path once created; a failure to remove is ignored.
  fs::remove_all(folder, ec);
  return result;
}

std::optional<std::string> unpack_atlas_file(DecodeFunction decode, const fs::path& datei) {
  // This route fails where memfd_create or the /proc names are unavailable, and the folder route
  // follows.
  if (auto bytes = unpack_in_memory(decode, datei)) return bytes;
  {
    // Not readable or too large: no second try.
    const FileDescriptor in(open_packed(datei));
    if (in.get() < 0) return std::nullopt;
  }
  return unpack_in_private_folder(decode, datei);
}

bool ort_suchen(const atlas_einstellungen& einstellungen, atlas_ui& ui, std::string& ort,
                std::string& land, double& laenge, double& breite, const std::string& datum,
                double zeit, double* zeit_diff) {
  // ort and land are trimmed, and land raised, in place, and stay so even when the search fails.
  ort = trim(ort);
  land = trim(land);
  if (ort.empty() || land.empty()) {
    ui.meldung(meldung::kOhneOrt);
    return false;
  }
  for (char& c : land) c = ascii_upper(c);
  const std::string schluessel = suchschluessel(ort);
  terrava_suche suche(einstellungen, ui);
  if (!suche.land_setzen(land)) {
    ui.meldung(meldung::kKeinLand);
    return false;
  }
  if (!suche.bibliothek_laden()) {
    ui.meldung(meldung::kKeineBibliothek);
    return false;
  }
  const std::vector<ort_treffer> treffer = suche.orte_lesen(schluessel);
  if (treffer.empty()) {
    ui.meldung(meldung::kKeinOrt);
    return false;
  }
  const auto wahl = ui.ort_waehlen(treffer);
  // A cancelled or out-of-range choice ends the search without a message.
  if (!wahl || *wahl >= treffer.size()) return false;
  const ort_treffer& t = treffer[*wahl];
  // ort is replaced by the atlas name of the chosen place in UTF-8.
  ort = t.name;
  laenge = koordinate_lesen(t.laenge, true);
  breite = koordinate_lesen(t.breite, false);
  if (zeit_diff != nullptr) {
    // When the zone can't be read, *zeit_diff keeps its value and the place is still returned as
    // found.
    if (const auto diff = suche.zeit_diff(t, datum, zeit)) *zeit_diff = *diff;
  }
  return true;
}

namespace {

// Drops messages and never chooses, for searches that must run without dialogs.
class stille_ui : public atlas_ui {
 public:
  void meldung(const std::string&) override {}
  std::optional<std::size_t> ort_waehlen(const std::vector<ort_treffer>&) override {
    return std::nullopt;
  }
};

std::string eintrag_schluessel(const zonen_eintrag& e) {
  // A date "06041980" with time "02.00" gives "1980040602.00": year first, so string order follows
  // time order.
  return teil(e.datum, 4, 4) + teil(e.datum, 2, 2) + teil(e.datum, 0, 2) + e.zeit;
}

}  // namespace

std::optional<zonen_verlauf> zonen_verlauf_suchen(const atlas_einstellungen& einstellungen,
                                                  const std::string& ort, const std::string& land,
                                                  double laenge, double breite) {
  zonen_verlauf v;
  v.land = trim(land);
  for (char& c : v.land) c = ascii_upper(c);
  // Trimmed and folded like the record keys, so the same-name test below compares like with like.
  const std::string schluessel = suchschluessel(trim(ort));
  if (schluessel.empty() || v.land.empty()) return std::nullopt;
  stille_ui ui;
  terrava_suche suche(einstellungen, ui);
  if (!suche.land_setzen(v.land) || !suche.bibliothek_laden()) return std::nullopt;
  const std::vector<ort_treffer> treffer = suche.orte_lesen(schluessel);
  // The same place can stand under several names with the same coordinates, and typed
  // coordinates are often a minute off the atlas: the nearest place of that name is meant
  // when it lies within half a degree, or when it is the only one of that name.
  const ort_treffer* gewaehlt = nullptr;
  double naechste = 0.0;
  int gleichnamig = 0;
  for (const ort_treffer& t : treffer) {
    // Prefix hits with other names are skipped; only places of exactly this key compete.
    if (suchschluessel(t.name) != schluessel) continue;
    ++gleichnamig;
    // The larger of the two differences in degrees: 52.31 in the atlas against 52.30 typed is
    // 52.5167 against 52.5, so about 0.017.
    const double abstand =
        std::max(std::fabs(dmm_grad(koordinate_lesen(t.laenge, true)) - dmm_grad(laenge)),
                 std::fabs(dmm_grad(koordinate_lesen(t.breite, false)) - dmm_grad(breite)));
    if (gewaehlt == nullptr || abstand < naechste) {
      gewaehlt = &t;
      naechste = abstand;
    }
  }
  // A single place of the name is taken at any distance; among several, the nearest must lie
  // within half a degree.
  if (gewaehlt == nullptr || (gleichnamig > 1 && naechste > 0.5)) return std::nullopt;
  return zonen_verlauf_lesen(suche, v.land, *gewaehlt);
}

// Merges the tables of a redirect chain into one entry list. The first table comes in whole; each
// later table adds only the entries after the redirect's key, and the redirect entry takes the
// value the new table had in force at that moment.
std::optional<zonen_verlauf> zonen_verlauf_lesen(terrava_suche& suche, const std::string& land,
                                                 const ort_treffer& treffer) {
  zonen_verlauf v;
  v.land = land;
  v.ort = treffer.name;
  v.laenge = treffer.laenge;
  v.zonen_ref = trim(treffer.zonen_ref);
  std::string ref = v.zonen_ref;
  std::string ab;  // key of the redirect the next table takes over from
  std::vector<std::string> besucht;
  for (int umleitungen = 0; umleitungen <= kMaxUmleitungen; ++umleitungen) {
    // A chain that comes back to a table never ends: no history.
    if (std::find(besucht.begin(), besucht.end(), ref) != besucht.end()) return std::nullopt;
    besucht.push_back(ref);
    int tafel = 1;
    std::string nummer;
    if (ref.size() == 5) {
      tafel = std::atoi(ref.substr(2, 3).c_str());
      nummer = "0" + ref.substr(0, 2);
    } else {
      nummer = ref;
      while (nummer.size() < 3) nummer.insert(0, "0");
    }
    const fs::path datei = finde_eintrag(suche.land_verzeichnis(), land + nummer + ".trd");
    const auto inhalt = suche.atlas_entpacken(datei);
    if (!inhalt) return std::nullopt;
    auto t = tafel_lesen(*inhalt, tafel);
    if (!t || t->eintraege.empty()) return std::nullopt;
    // File, table number and name come from the first table of the chain only.
    if (v.datei.empty()) {
      v.datei = datei.filename().string();
      v.tafel = tafel;
      v.name = t->name;
    }
    const std::size_t umleitung = v.eintraege.size();  // the redirect entry is the one before
    std::optional<std::string> geltend;  // the new table's value in force at the redirect
    for (const zonen_eintrag& e : t->eintraege) {
      // Later entries of the same table overwrite geltend, so the last one at or before the
      // redirect wins; entries marked vorab never join the list.
      if (ab.empty() || (!e.vorab && eintrag_schluessel(e) > ab))
        v.eintraege.push_back(e);
      else
        geltend = e.wert;
    }
    // On the first table the list was empty, so there is no redirect entry to fill.
    if (umleitung > 0) {
      zonen_eintrag& r = v.eintraege[umleitung - 1];
      if (geltend && (*geltend)[0] == '=') {
        // The table sends on at once: its later entries do not apply.
        v.eintraege.resize(umleitung);
        r.wert = *geltend;
        ref = r.wert.substr(1);
        continue;
      }
      // With no entry of its own before the redirect, the redirect keeps the value before it, or
      // "LMT" when it is the first entry.
      r.wert = geltend         ? *geltend
               : umleitung > 1 ? v.eintraege[umleitung - 2].wert
                               : std::string("LMT");
    }
    const zonen_eintrag& letzter = v.eintraege.back();
    // Without a closing "=" entry the chain ends and the history is complete.
    if (letzter.wert[0] != '=') return v;
    ref = letzter.wert.substr(1);
    ab = eintrag_schluessel(letzter);
  }
  // A chain longer than kMaxUmleitungen redirects gives no history.
  return std::nullopt;
}

}  // namespace places
