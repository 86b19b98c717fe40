// A consumer of the shared local-data component that reads one rule file
// from each ready version's sub-directory "1" on the thread pool and hands
// its text to its observers. The features that own the rules parse them.
// An observer added after a list was read gets that list at once, so every
// observer holds the same rules.
//
// Lives on the UI thread.
#ifndef COMPONENTS_LOCAL_DATA_RULES_LOCAL_DATA_FILE_CONSUMER_H_
#define COMPONENTS_LOCAL_DATA_RULES_LOCAL_DATA_FILE_CONSUMER_H_

#include <optional>
#include <string>

#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "components/https_upgrade_exceptions/local_data_updater_service.h"

namespace local_data_rules {

class LocalDataFileConsumer : public https_upgrade_exceptions::LocalDataUpdaterObserver {
 public:
  class Observer {
   public:
    virtual void OnRulesReady(const std::string& rules) = 0;

   protected:
    virtual ~Observer() = default;
  };

  // Joins `service`'s observers; reads `file_name` of every ready version.
  LocalDataFileConsumer(https_upgrade_exceptions::LocalDataUpdaterService* service,
                        std::string file_name);
  ~LocalDataFileConsumer() override;

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);
  bool HasObserver(Observer* observer) const;

  const std::string& file_name() const { return file_name_; }
  // The last list read; none before the first.
  const std::optional<std::string>& rules() const { return rules_; }

  base::WeakPtr<LocalDataFileConsumer> AsWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // https_upgrade_exceptions::LocalDataUpdaterObserver:
  void OnComponentReady(const std::string& component_id, const base::FilePath& install_dir,
                        const std::string& manifest) override;

 private:
  void OnFileRead(std::string contents);

  const std::string file_name_;
  std::optional<std::string> rules_;
  base::ObserverList<Observer>::Unchecked observers_;
  base::WeakPtrFactory<LocalDataFileConsumer> weak_factory_{this};
};

}  // namespace local_data_rules

namespace debounce {
// Reads "debounce.json".
class DebounceComponent : public local_data_rules::LocalDataFileConsumer {
 public:
  explicit DebounceComponent(https_upgrade_exceptions::LocalDataUpdaterService* service)
      : LocalDataFileConsumer(service, "debounce.json") {}
};
}  // namespace debounce

namespace request_otr {
// Reads "request-otr.json".
class RequestOTRComponent : public local_data_rules::LocalDataFileConsumer {
 public:
  explicit RequestOTRComponent(https_upgrade_exceptions::LocalDataUpdaterService* service)
      : LocalDataFileConsumer(service, "request-otr.json") {}
};
}  // namespace request_otr

namespace url_sanitizer {
// Reads "clean-urls.json".
class URLSanitizerComponent : public local_data_rules::LocalDataFileConsumer {
 public:
  explicit URLSanitizerComponent(https_upgrade_exceptions::LocalDataUpdaterService* service)
      : LocalDataFileConsumer(service, "clean-urls.json") {}
};
}  // namespace url_sanitizer

namespace localhost_permission {
// Reads "localhost-permission-allow-list.txt".
class LocalhostPermissionComponent : public local_data_rules::LocalDataFileConsumer {
 public:
  explicit LocalhostPermissionComponent(
      https_upgrade_exceptions::LocalDataUpdaterService* service)
      : LocalDataFileConsumer(service, "localhost-permission-allow-list.txt") {}
};
}  // namespace localhost_permission

#endif  // COMPONENTS_LOCAL_DATA_RULES_LOCAL_DATA_FILE_CONSUMER_H_
