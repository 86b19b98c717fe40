// The product's browser-process object: the platform's, plus the product's
// process-wide services. Made by the main parts' early initialisation in
// place of the platform's; both g_browser_process and g_zelko_browser_process
// point at it from the start of its construction.
#ifndef BROWSER_ZELKO_BROWSER_PROCESS_IMPL_H_
#define BROWSER_ZELKO_BROWSER_PROCESS_IMPL_H_

#include <memory>
#include <string>

#include "browser/browser_process_impl.h"
#include "browser/zelko_browser_process.h"
#include "components/prefs/pref_change_registrar.h"

namespace zelko {
class FarblingSessionTokens;
}

class ZelkoBrowserProcessImpl : public ZelkoBrowserProcess,
                                public BrowserProcessImpl {
 public:
  explicit ZelkoBrowserProcessImpl(StartupData* startup_data);
  ~ZelkoBrowserProcessImpl() override;

  // BrowserProcessImpl:
  void Init() override;
  void StartTearDown() override;
  void PostDestroyThreads() override;
  ProfileManager* profile_manager() override;

  // ZelkoBrowserProcess:
  void StartServices() override;
  zelko::FarblingSessionTokens& GetFarblingSessionTokens() override;
  const std::string& GetReferralsApiKey() const override;

  bool services_started() const { return services_started_; }

 private:
  void OnThemeTypeChanged();

  std::string referrals_api_key_;
  bool services_started_ = false;
  PrefChangeRegistrar local_state_change_registrar_;
  std::unique_ptr<zelko::FarblingSessionTokens> farbling_session_tokens_;
};

#endif  // BROWSER_ZELKO_BROWSER_PROCESS_IMPL_H_
