// The platform's browser-process object. Made by the main parts' early
// initialisation with the start-up data (local state read from the user-data
// directory); Init runs at the start of thread creation, StartTearDown after
// the main loop, PostDestroyThreads once the threads are gone.
#ifndef REDOZE_BROWSER_BROWSER_PROCESS_IMPL_H_
#define REDOZE_BROWSER_BROWSER_PROCESS_IMPL_H_

#include <memory>
#include <string>

#include "base/files/file_path.h"
#include "redoze/browser/browser_process.h"

class PrefService;
class StubResolverConfigReader;

// What start-up prepares before the browser-process object exists.
struct StartupData {
  StartupData();
  StartupData(StartupData&&);
  ~StartupData();

  // Declares every local-state key, reads "Local State" from
  // `user_data_dir` (a corrupt file is set aside) and runs the local-state
  // migrations.
  static StartupData CreateForUserDataDir(const base::FilePath& user_data_dir);

  base::FilePath user_data_dir;
  std::unique_ptr<PrefService> local_state;
};

class BrowserProcessImpl : public BrowserProcess {
 public:
  // The local-state file's name in the user-data directory.
  static constexpr char kLocalStateFilename[] = "Local State";

  explicit BrowserProcessImpl(StartupData* startup_data);
  ~BrowserProcessImpl() override;

  virtual void Init();
  virtual void StartTearDown();
  virtual void PostDestroyThreads();

  // BrowserProcess:
  PrefService* local_state() override;
  ProfileManager* profile_manager() override;
  const std::string& GetApplicationLocale() override;
  void SetApplicationLocale(const std::string& locale) override;
  network_time::NetworkTimeTracker* network_time_tracker() override;
  scoped_refptr<network::SharedURLLoaderFactory> system_shared_url_loader_factory()
      override;
  // Whether network_time_tracker() has made the tracker yet.
  bool has_network_time_tracker() const { return !!network_time_tracker_; }
  bool IsShuttingDown() override;
  StubResolverConfigReader* stub_resolver_config_reader() override;

  const base::FilePath& user_data_dir() const { return user_data_dir_; }

 protected:
  bool created_profile_manager_ = false;
  std::unique_ptr<ProfileManager> profile_manager_;

 private:
  base::FilePath user_data_dir_;
  std::unique_ptr<PrefService> local_state_;
  scoped_refptr<network::SharedURLLoaderFactory> system_url_loader_factory_;
  std::unique_ptr<network_time::NetworkTimeTracker> network_time_tracker_;
  std::unique_ptr<StubResolverConfigReader> stub_resolver_config_reader_;
  std::string locale_;
  bool tearing_down_ = false;
};

#endif  // REDOZE_BROWSER_BROWSER_PROCESS_IMPL_H_
