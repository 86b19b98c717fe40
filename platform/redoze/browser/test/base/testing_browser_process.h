// A browser process for tests that need browser-wide state without a
// running browser: a local state of its own (its registry open for the
// test's registrations), no profile manager, the "en-US" locale. It stands
// in g_browser_process while it lives; only one at a time.
#ifndef REDOZE_BROWSER_TEST_BASE_TESTING_BROWSER_PROCESS_H_
#define REDOZE_BROWSER_TEST_BASE_TESTING_BROWSER_PROCESS_H_

#include <string>

#include "components/prefs/testing_pref_service.h"
#include "redoze/browser/browser_process.h"

class TestingBrowserProcess : public BrowserProcess {
 public:
  TestingBrowserProcess();
  ~TestingBrowserProcess() override;

  TestingPrefServiceSimple* testing_local_state() { return &local_state_; }

  // BrowserProcess:
  PrefService* local_state() override { return &local_state_; }
  ProfileManager* profile_manager() override { return nullptr; }
  const std::string& GetApplicationLocale() override { return locale_; }
  void SetApplicationLocale(const std::string& locale) override { locale_ = locale; }
  network_time::NetworkTimeTracker* network_time_tracker() override { return nullptr; }
  scoped_refptr<network::SharedURLLoaderFactory> system_shared_url_loader_factory() override;
  bool IsShuttingDown() override { return false; }

 private:
  TestingPrefServiceSimple local_state_;
  std::string locale_ = "en-US";
  BrowserProcess* const previous_;
};

#endif  // REDOZE_BROWSER_TEST_BASE_TESTING_BROWSER_PROCESS_H_
