/*
 * Defines the global browser-process pointer, which starts null, and makes the upgrade detector
 * when it is first asked for.
 */
#include "redoze/browser/browser_process.h"

#include "redoze/browser/upgrade_detector/upgrade_detector.h"

BrowserProcess* g_browser_process = nullptr;

BrowserProcess::BrowserProcess() = default;
BrowserProcess::~BrowserProcess() = default;

UpgradeDetector* BrowserProcess::upgrade_detector() {
  if (!upgrade_detector_) {
    upgrade_detector_ = std::make_unique<UpgradeDetector>();
  }
  return upgrade_detector_.get();
}
