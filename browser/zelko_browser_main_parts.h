// The product's browser main parts: the platform's steps with the product's
// additions before the main loop, after browser start and at shutdown.
#ifndef BROWSER_ZELKO_BROWSER_MAIN_PARTS_H_
#define BROWSER_ZELKO_BROWSER_MAIN_PARTS_H_

#include <memory>

#include "browser/extensions/zelko_component_loader.h"
#include "browser/ui/upgrade/upgrade_status_source.h"
#include "redoze/browser/durezevi_browser_main.h"

namespace base {
class CommandLine;
}
class Profile;

class ZelkoBrowserMainParts : public DurezeviBrowserMainParts {
 public:
  static constexpr char kDisableSyncSwitch[] = "disable-sync";
  // Removes "disable-sync" while the sync feature is on, adds it otherwise.
  static void ApplySyncFeatureToCommandLine(base::CommandLine* command_line);

  using DurezeviBrowserMainParts::DurezeviBrowserMainParts;
  ~ZelkoBrowserMainParts() override;

  // After the platform's step: the product's application controller,
  // registration with the update framework (which does nothing when updates
  // are off) and the product's body of the periodic updater task.
  void PreCreateMainMessageLoop() override;
  int PreMainMessageLoopRun() override;
  // After the platform's step, the switch "disable-sync" follows the sync
  // feature both ways.
  void PreProfileInit() override;
  // After the platform's step, for the initial profile: the update
  // service's registration marked active.
  void PostProfileInit(Profile* profile, bool is_initial_profile) override;
  void PostBrowserStart() override;
  // Clears the browsing data chosen for removal on exit, and returns only
  // when that is done.
  void PreShutdown() override;

 protected:
  std::unique_ptr<BrowserProcessImpl> CreateBrowserProcess(
      StartupData* startup_data) override;

 private:
  // The usage-statistics notice, offered once the first window is up.
  void OfferUsageStatisticsNotice();

  // Profiles added after start get their built-in extensions too.
  std::unique_ptr<zelko_extensions::ZelkoComponentLoaderProfileWatcher> profile_extensions_;
  // The update glue's statuses into the browser process's upgrade
  // detector, from the main loop's start to shutdown.
  std::unique_ptr<zelko_update::UpgradeStatusSource> upgrade_status_source_;
};

#endif  // BROWSER_ZELKO_BROWSER_MAIN_PARTS_H_
