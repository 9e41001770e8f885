// Atlas look-up on the installed atlas: load the library, unpack the place file, scan it,
// unpack the zone file, read the table, unload. TARVIC_ATLAS names the directory that holds
// atlas/ (default: install/ of the repository); libtrva.so is taken from the build tree.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "atlasdecoder/lzhuf.h"
#include "places/oem.h"
#include "places/terrava.h"

namespace {

namespace fs = std::filesystem;

// Answers the atlas's user interface without a person: it only counts messages and always picks
// the first of several hits.
class first_choice : public places::atlas_ui {
 public:
  void meldung(const std::string&) override { ++meldungen; }
  std::optional<std::size_t> ort_waehlen(const std::vector<places::ort_treffer>&) override {
    return 0;
  }
  int meldungen = 0;
};

fs::path build_dir() {
  // The benchmark binary is taken to sit one folder below the build tree, so two parent_path steps
  // reach that tree, whose lib folder holds libtrva.so.
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

places::atlas_einstellungen settings() {
  const char* env = std::getenv("TARVIC_ATLAS");
  // TARVIC_ATLAS overrides the install folder. Without it, install/ beside the build tree is used.
  const fs::path install = env != nullptr ? fs::path(env) : build_dir().parent_path() / "install";
  places::atlas_einstellungen cfg;
  cfg.wurzel = (install / "atlas").string();
  cfg.bibliothek = (build_dir() / "lib" / "libtrva.so").string();
  return cfg;
}

std::vector<unsigned char> unpack(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  const std::vector<unsigned char> packed((std::istreambuf_iterator<char>(f)),
                                          std::istreambuf_iterator<char>());
  // The whole packed file is read into memory and decoded in a single call.
  return atlasdecoder::decode_bytes(packed);
}

struct worst_case {
  std::string country, prefix;
  std::size_t bytes = 0;
};

// The largest place file of the atlas, and a two-letter prefix of it with a single hit, so
// that the scan runs through the whole file.
worst_case find_worst(const fs::path& root) {
  worst_case w;
  fs::path largest;
  std::uintmax_t size = 0;
  for (const auto& dir : fs::directory_iterator(root)) {
    if (!dir.is_directory()) continue;
    const std::string code = dir.path().filename().string();
    for (const auto& f : fs::directory_iterator(dir.path())) {
      const std::string name = f.path().filename().string();
      // A file named by the country code plus seven more characters counts as the zone file and is
      // left out of the size comparison.
      if (name.rfind(code, 0) == 0 && name.size() == code.size() + 7) continue;  // zone file
      // The strict > keeps the first file found when two have the same size.
      if (f.file_size() > size) {
        size = f.file_size();
        largest = f.path();
        w.country = code;
      }
    }
  }
  if (largest.empty()) return w;
  const auto content = unpack(largest);
  w.bytes = content.size();
  std::map<std::string, int> count;
  // The unpacked file is read as 71-byte records: the first byte is the name length, capped at 50,
  // and the name follows it. A trailing partial record is ignored.
  for (std::size_t off = 0; off + 71 <= content.size(); off += 71) {
    const std::string name(reinterpret_cast<const char*>(content.data() + off + 1),
                           std::min<std::size_t>(content[off], 50));
    const std::string key = places::name_normieren(name);
    // Names shorter than two characters after normalizing are not counted.
    if (key.size() >= 2) ++count[key.substr(0, 2)];
  }
  for (const auto& [prefix, n] : count) {
    // std::map iterates in sorted order, so the first unique prefix whose second letter is A..Z is
    // chosen. For example, counts {"AB":3, "AC":1} give "AC".
    if (n == 1 && prefix[1] >= 'A' && prefix[1] <= 'Z') {
      // The prefix holds OEM bytes from the file and is converted to UTF-8 before it is used as
      // search text.
      w.prefix = places::oem_to_utf8(prefix);
      break;
    }
  }
  return w;
}

void lookup(benchmark::State& state, const std::string& country, const std::string& place) {
  const auto cfg = settings();
  first_choice ui;
  double diff_sum = 0;
  for (auto _ : state) {
    // Fresh copies in each iteration, so every search starts from the same input, whatever the
    // previous call wrote back.
    std::string ort = place, land = country;
    double laenge = 0, breite = 0, diff = 0;
    // The date and hour are fixed. The returned diff is summed so that the result counts as used.
    if (!places::ort_suchen(cfg, ui, ort, land, laenge, breite, "01.07.1980", 12.0, &diff)) {
      state.SkipWithError("look-up failed: is the atlas built (scripts/start.sh)?");
      return;
    }
    diff_sum += diff;
  }
  benchmark::DoNotOptimize(diff_sum);
}

void BM_OrtSuchen_Berlin_D(benchmark::State& state) {
  lookup(state, "D", "Berlin");
}
BENCHMARK(BM_OrtSuchen_Berlin_D)->Unit(benchmark::kMillisecond);

void BM_OrtSuchen_WorstTwoLetterPrefix(benchmark::State& state) {
  // Static, so the atlas is scanned only once for all runs of this benchmark.
  static const worst_case w = find_worst(places::atlas_wurzel(settings().wurzel));
  if (w.prefix.empty()) {
    state.SkipWithError("no atlas");
    return;
  }
  state.SetLabel(w.country + " \"" + w.prefix + "\", " + std::to_string(w.bytes / 1024) +
                 " KiB unpacked");
  lookup(state, w.country, w.prefix);
}
BENCHMARK(BM_OrtSuchen_WorstTwoLetterPrefix)->Unit(benchmark::kMillisecond);

}  // namespace
