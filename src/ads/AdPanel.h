#pragma once
// The ad controller on its own canvas of real-size points, with the offline banner and the
// custom banner's container placed where the banner goes, and the ad network's settings.
namespace jk {

class AdController;

AdController& BuildAdController();

}  // namespace jk
