#pragma once
// The app's view of the device: its private data folder, identity, platform and the
// few system actions the game may take.
#include <optional>
#include <string>
#include <string_view>

namespace jk {

enum class RuntimePlatform : int32_t { Editor = 0, Android = 1, IPhonePlayer = 2, Desktop = 3, WebGL = 4 };
enum class NetworkReachability : int32_t { NotReachable = 0, ViaCarrierDataNetwork = 1, ViaLocalAreaNetwork = 2 };

class Application {
 public:
  // dataDir empty: the per-user folder SDL gives for "Vestrel" / "Junction Keeper".
  // Also takes the data folder's advisory lock for the run and clears the temporary files
  // that a killed run left behind in it.
  static void Init(const std::string& dataDir);
  static const std::string& PersistentDataPath();  // no trailing slash
  // Empty when the data folder can hold the save; otherwise why not (a file is in its
  // place, it cannot be made or written). Tried by writing and removing a probe file.
  static std::string DataFolderProblem();
  // False when another copy of the game held the data folder at Init: this copy must not
  // write its progress there. Released when the process ends, however it ends.
  static bool OwnsDataFolder();
  static std::string Version();
  // The folder of the running binary, however it was started (through PATH, a link, a
  // relative path); argv0 is the fallback where the system cannot tell. Empty if unknown.
  static std::string ExecutableFolder(const char* argv0);
  static std::string ProductName() { return "Junction Keeper"; }
  static std::string CompanyName() { return "Vestrel"; }
  static RuntimePlatform Platform();
  // What the device reports: on Linux a default route, in the browser navigator.onLine.
  static NetworkReachability InternetReachability();
  // Tests and the offline setting fix the answer; clearing asks the device again.
  static void SetInternetReachability(NetworkReachability r);
  static void ClearInternetReachabilityOverride();
  // Only web and mail links leave the app; anything else is refused and logged.
  static bool OpenURL(std::string_view url);
  static void Quit();
  // A harness that must run all its frames (the soak) keeps the app open; refused quits
  // are counted.
  static void SetQuitRefused(bool refused);
  static int RefusedQuits();
};

// Whole-file text access inside the data folder, as the game's save and log need it.
// Anyone who can write the folder can plant links, devices and FIFOs in it: reads take
// regular files only, and writes never follow a link.
namespace FileIO {
enum class ReadStatus { Ok, Missing, Denied, Unreadable };
// Reads a regular file of at most maxBytes into *text. Denied is a permission error (the
// file may be whole); Unreadable is anything else that is no readable file: a device, a
// FIFO, a folder, a file that is too long, a read error. *error says which.
ReadStatus ReadFile(const std::string& path, size_t maxBytes, std::string* text, std::string* error);
std::optional<std::string> ReadAllText(const std::string& path);
// Writes a temporary file of a name of its own, flushes it to disk, then renames it over the
// target, so a crash or power loss leaves either the old or the new file, never half of one.
bool WriteAllText(const std::string& path, std::string_view text);
// The same replacement, reporting a failure to the caller instead of the log. Without flush
// the data may still sit in the page cache when the rename lands (benchmarks only).
bool ReplaceFile(const std::string& path, std::string_view text, bool flush, std::string* error);
// Appends to a regular file, created when missing; a link in its place is refused.
bool AppendAllText(const std::string& path, std::string_view text);
// Whether a file name is one of ReplaceFile's temporaries.
bool IsTemporaryName(std::string_view fileName);
// Removes the temporaries a killed write left in the folder; only the folder's owner may.
void RemoveLeftoverTemporaries(const std::string& folder);
// Writes the text over the file's old contents: cheap, but a crash halfway leaves a mix.
bool WriteInPlace(const std::string& path, std::string_view text);
bool Exists(const std::string& path);
bool Remove(const std::string& path);
bool EnsureDirectory(const std::string& path);
}  // namespace FileIO

}  // namespace jk
