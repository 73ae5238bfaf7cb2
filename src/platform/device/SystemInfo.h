#pragma once
// What the device says about itself, for the developer panel: system, processor, graphics,
// memory and display. Values the platform does not report are empty text or 0.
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
  static std::string DeviceModel();
  // The heap the game holds from the system, and the part of it in use, in bytes.
  static uint64_t TotalReservedMemory();
  static uint64_t TotalAllocatedMemory();
};

}  // namespace jk
