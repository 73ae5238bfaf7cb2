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
  static void Init(const std::string& dataDir);
  static const std::string& PersistentDataPath();  // no trailing slash
  static std::string Version();
  // The folder of the running binary, however it was started (through PATH, a link, a
  // relative path); argv0 is the fallback where the system cannot tell. Empty if unknown.
  static std::string ExecutableFolder(const char* argv0);
  static std::string ProductName() { return "Junction Keeper"; }
  static std::string CompanyName() { return "Vestrel"; }
  static RuntimePlatform Platform();
  static NetworkReachability InternetReachability();
  static void SetInternetReachability(NetworkReachability r);  // tests and the offline switch
  // Only web and mail links leave the app; anything else is refused and logged.
  static bool OpenURL(std::string_view url);
  static void Quit();
};

// Whole-file text access inside the data folder, as the game's save and log need it.
namespace FileIO {
std::optional<std::string> ReadAllText(const std::string& path);
// Writes a temporary file, flushes it to disk, then renames it over the target, so a crash
// or power loss leaves either the old or the new file, never half of one.
bool WriteAllText(const std::string& path, std::string_view text);
// The same replacement, reporting a failure to the caller instead of the log. Without flush
// the data may still sit in the page cache when the rename lands (benchmarks only).
bool ReplaceFile(const std::string& path, std::string_view text, bool flush, std::string* error);
bool AppendAllText(const std::string& path, std::string_view text);
bool Exists(const std::string& path);
bool Remove(const std::string& path);
bool EnsureDirectory(const std::string& path);
}  // namespace FileIO

}  // namespace jk
