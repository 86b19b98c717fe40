// The one shared local-data component ("Talvex Local Data Updater"): each
// ready version is handed to every LocalDataUpdaterObserver, which reads
// its own rule file from the install directory's sub-directory "1".
#ifndef COMPONENTS_HTTPS_UPGRADE_EXCEPTIONS_LOCAL_DATA_UPDATER_SERVICE_H_
#define COMPONENTS_HTTPS_UPGRADE_EXCEPTIONS_LOCAL_DATA_UPDATER_SERVICE_H_

#include <string>

#include "base/files/file_path.h"
#include "base/observer_list.h"
#include "base/scoped_observation.h"
#include "components/zelko_component_updater/zelko_component.h"

namespace https_upgrade_exceptions {

inline constexpr char kLocalDataUpdaterName[] = "Talvex Local Data Updater";
// Every consumer's file sits in this sub-directory of the install directory.
inline constexpr char kLocalDataFilesVersion[] = "1";

class LocalDataUpdaterService;

class LocalDataUpdaterObserver {
 public:
  // Adds itself to `service`'s observers.
  explicit LocalDataUpdaterObserver(LocalDataUpdaterService* service);
  LocalDataUpdaterObserver(const LocalDataUpdaterObserver&) = delete;
  LocalDataUpdaterObserver& operator=(const LocalDataUpdaterObserver&) = delete;
  virtual ~LocalDataUpdaterObserver();

  virtual void OnComponentReady(const std::string& component_id,
                                const base::FilePath& install_dir,
                                const std::string& manifest) = 0;
  // The service is going away: stop observing it.
  virtual void OnLocalDataUpdaterServiceDestroyed();

 protected:
  LocalDataUpdaterService* local_data_updater_service() { return service_; }

 private:
  LocalDataUpdaterService* service_;
  base::ScopedObservation<LocalDataUpdaterService, LocalDataUpdaterObserver> observation_{this};
};

class LocalDataUpdaterService : public zelko_component_updater::ZelkoComponent {
 public:
  static const std::string& ComponentId();
  static const std::string& ComponentBase64PublicKey();

  explicit LocalDataUpdaterService(Delegate* delegate);
  LocalDataUpdaterService(const LocalDataUpdaterService&) = delete;
  LocalDataUpdaterService& operator=(const LocalDataUpdaterService&) = delete;
  ~LocalDataUpdaterService() override;

  // Registers the component on the first call; always true.
  bool Start();

  void AddObserver(LocalDataUpdaterObserver* observer);
  void RemoveObserver(LocalDataUpdaterObserver* observer);
  bool HasObserver(LocalDataUpdaterObserver* observer) const;

 protected:
  void OnComponentReady(const std::string& component_id, const base::FilePath& install_dir,
                        const std::string& manifest) override;

 private:
  bool started_ = false;
  base::ObserverList<LocalDataUpdaterObserver>::Unchecked observers_;
};

}  // namespace https_upgrade_exceptions

#endif  // COMPONENTS_HTTPS_UPGRADE_EXCEPTIONS_LOCAL_DATA_UPDATER_SERVICE_H_
