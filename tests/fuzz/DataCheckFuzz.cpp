// Puts arbitrary bytes in place of one of the designers' data files (the first byte picks
// which) in a scratch copy of the assets, and runs the start-up check over them. It must
// never crash, and every fault it reports is a line that names a file of the data folder.
#include <unistd.h>

#include <algorithm>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/DataCheck.h"

namespace fs = std::filesystem;

namespace {

struct Scratch {
  std::string root;
  std::vector<std::string> files;  // data/*.json, sorted
  std::vector<std::string> originals;
};

Scratch& Setup() {
  static Scratch s = [] {
    Scratch out;
    out.root = (fs::temp_directory_path() / ("jk-datacheck-fuzz-" + std::to_string(getpid()))).string();
    fs::remove_all(out.root);
    fs::create_directories(out.root + "/data");
    // Pictures, sounds and fonts are only looked up by name: link them, copy the data.
    for (auto& e : fs::directory_iterator(JK_FUZZ_ASSETS)) {
      if (e.path().filename() == "data") continue;
      fs::create_directory_symlink(e.path(), out.root + "/" + e.path().filename().string());
    }
    for (auto& e : fs::directory_iterator(std::string(JK_FUZZ_ASSETS) + "/data"))
      if (e.path().extension() == ".json") out.files.push_back(e.path().filename().string());
    std::sort(out.files.begin(), out.files.end());
    for (auto& f : out.files) {
      std::ifstream in(std::string(JK_FUZZ_ASSETS) + "/data/" + f, std::ios::binary);
      out.originals.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      std::ofstream(out.root + "/data/" + f, std::ios::binary) << out.originals.back();
    }
    if (!jk::CheckDataFiles(out.root).empty()) std::abort();  // the shipped data is clean
    return out;
  }();
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Scratch& s = Setup();
  if (size == 0 || s.files.empty()) return 0;
  size_t which = data[0] % s.files.size();
  std::string path = s.root + "/data/" + s.files[which];
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data + 1),
                                                                 static_cast<std::streamsize>(size - 1));
  std::vector<std::string> problems = jk::CheckDataFiles(s.root);
  for (const std::string& p : problems)
    if (p.empty() || p.find(".json") == std::string::npos) std::abort();
  std::ofstream(path, std::ios::binary | std::ios::trunc) << s.originals[which];
  return 0;
}
