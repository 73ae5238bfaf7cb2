#pragma once
// What the device says about itself: its model name and an identifier of our own.
#include <string>

namespace jk {

class SystemInfo {
 public:
  // The platform's model name: the DMI product name on Linux, the browser's platform string
  // in the page; "Desktop" when the system tells none.
  static std::string DeviceModel();
  // A random identifier made at the first start and kept in the data folder, so it follows
  // this installation and never the machine's own serial or id. Empty if the folder cannot
  // be written (then a new one is tried at the next start).
  static std::string DeviceUniqueIdentifier();
  static constexpr const char* kIdentifierFile = "/DeviceIdentifier.dat";
};

}  // namespace jk
