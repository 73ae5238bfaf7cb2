#pragma once
// What the device says about itself, for the developer panel and the ad server: system,
// processor, graphics, memory, display, the model's name and an identifier of our own.
// Values the platform does not report are empty text or 0.
#include <cstdint>
#include <string>

namespace jk {

struct DisplayMode {
  int width = 0, height = 0, refreshRate = 0;
};

class SystemInfo {
 public:
  static std::string OperatingSystem();
  static std::string PlatformName();  // "LinuxPlayer", "WebGLPlayer", "Android" ...
  static std::string ProcessorType();
  static int ProcessorCount();
  static std::string GraphicsDeviceName();
  static std::string GraphicsDeviceVersion();
  static std::string GraphicsDeviceType();
  static int GraphicsShaderLevel();    // 45 for shader model 4.5; 0 when unknown
  static int GraphicsMemorySize();     // MB
  static int SystemMemorySize();       // MB
  static DisplayMode CurrentResolution();
  // The model's name: the DMI product name on Linux, the browser's platform string in the
  // page; the machine's architecture when neither says.
  static std::string DeviceModel();
  // A random identifier made at the first start and kept in the data folder, so it follows
  // this installation and never the machine's own serial or id. Empty if the folder cannot
  // be written (then a new one is tried at the next start).
  static std::string DeviceUniqueIdentifier();
  static constexpr const char* kIdentifierFile = "/DeviceIdentifier.dat";
  // The heap the game holds from the system, and the part of it in use, in bytes.
  static uint64_t TotalReservedMemory();
  static uint64_t TotalAllocatedMemory();
};

}  // namespace jk
