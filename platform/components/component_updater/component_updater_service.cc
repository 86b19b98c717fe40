#include "components/component_updater/component_updater_service.h"

#include <map>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/task/sequenced_task_runner.h"
#include "base/timer/timer.h"
#include "components/crx_file/id_util.h"
#include "components/update_client/configurator.h"

namespace component_updater {
namespace {

class CrxUpdateService : public ComponentUpdateService, public OnDemandUpdater {
 public:
  CrxUpdateService(scoped_refptr<update_client::Configurator> config,
                   scoped_refptr<update_client::UpdateClient> update_client)
      : config_(std::move(config)), update_client_(std::move(update_client)) {
    timer_.Start(FROM_HERE, config_->InitialDelay(),
                 base::BindOnce(&CrxUpdateService::PeriodicCheck, base::Unretained(this)));
  }

  ~CrxUpdateService() override { update_client_->Stop(); }

  void AddObserver(Observer* observer) override { update_client_->AddObserver(observer); }
  void RemoveObserver(Observer* observer) override { update_client_->RemoveObserver(observer); }

  bool RegisterComponent(const update_client::CrxComponent& component) override {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    const std::string id = component.app_id.empty()
                               ? crx_file::id_util::GenerateIdFromHash(component.pk_hash)
                               : component.app_id;
    if (!crx_file::id_util::IdIsValid(id) || !component.installer || !component.version.IsValid()) {
      LOG(ERROR) << "invalid component registration: " << component.name;
      return false;
    }
    if (!components_.emplace(id, component).second) {
      return false;
    }
    components_[id].app_id = id;
    return true;
  }

  bool UnregisterComponent(const std::string& id) override {
    auto it = components_.find(id);
    if (it == components_.end()) {
      return false;
    }
    scoped_refptr<update_client::CrxInstaller> installer = it->second.installer;
    components_.erase(it);
    installer->Uninstall();
    return true;
  }

  std::vector<std::string> GetComponentIDs() const override {
    std::vector<std::string> ids;
    for (const auto& [id, component] : components_) {
      ids.push_back(id);
    }
    return ids;
  }

  bool GetComponentDetails(const std::string& id,
                           update_client::CrxUpdateItem* item) const override {
    if (!components_.count(id)) {
      return false;
    }
    if (update_client_->GetCrxUpdateState(id, item)) {
      return true;
    }
    *item = update_client::CrxUpdateItem();
    item->id = id;
    item->component = components_.at(id);
    return true;
  }

  OnDemandUpdater& GetOnDemandUpdater() override { return *this; }

  void OnDemandUpdate(const std::vector<std::string>& ids, Priority priority,
                      update_client::Callback callback) override {
    DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
    for (const std::string& id : ids) {
      if (!components_.count(id)) {
        if (callback) {
          base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
              FROM_HERE,
              base::BindOnce(std::move(callback), update_client::Error::INVALID_ARGUMENT));
        }
        return;
      }
    }
    Update(ids, priority == Priority::FOREGROUND, std::move(callback));
  }

  void OnDemandUpdate(const std::string& id, Priority priority,
                      update_client::Callback callback) override {
    OnDemandUpdate(std::vector<std::string>{id}, priority, std::move(callback));
  }

 private:
  void Update(const std::vector<std::string>& ids, bool is_foreground,
              update_client::Callback callback) {
    update_client_->Update(
        ids,
        base::BindOnce(
            [](base::WeakPtr<CrxUpdateService> self, const std::vector<std::string>& ids) {
              // A service that is gone gives no data, which fails the update.
              return self ? self->GetCrxComponents(ids)
                          : std::vector<std::optional<update_client::CrxComponent>>();
            },
            weak_factory_.GetWeakPtr()),
        {}, is_foreground,
        base::BindOnce(&CrxUpdateService::OnUpdateComplete, weak_factory_.GetWeakPtr(),
                       std::move(callback)));
  }

  std::vector<std::optional<update_client::CrxComponent>> GetCrxComponents(
      const std::vector<std::string>& ids) {
    std::vector<std::optional<update_client::CrxComponent>> data;
    for (const std::string& id : ids) {
      auto it = components_.find(id);
      data.push_back(it == components_.end()
                         ? std::nullopt
                         : std::optional<update_client::CrxComponent>(it->second));
    }
    return data;
  }

  void OnUpdateComplete(update_client::Callback callback, update_client::Error error) {
    // Versions installed by the update become the ones the next check
    // reports.
    for (auto& [id, component] : components_) {
      update_client::CrxUpdateItem item;
      if (update_client_->GetCrxUpdateState(id, &item) &&
          item.state == update_client::ComponentState::kUpdated && item.next_version.IsValid()) {
        component.version = item.next_version;
      }
    }
    if (callback) {
      std::move(callback).Run(error);
    }
  }

  void PeriodicCheck() {
    if (!components_.empty()) {
      Update(GetComponentIDs(), /*is_foreground=*/false, {});
    }
    timer_.Start(FROM_HERE, config_->NextCheckDelay(),
                 base::BindOnce(&CrxUpdateService::PeriodicCheck, base::Unretained(this)));
  }

  const scoped_refptr<update_client::Configurator> config_;
  const scoped_refptr<update_client::UpdateClient> update_client_;
  std::map<std::string, update_client::CrxComponent> components_;
  base::OneShotTimer timer_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<CrxUpdateService> weak_factory_{this};
};

}  // namespace

std::unique_ptr<ComponentUpdateService> ComponentUpdateServiceFactory(
    scoped_refptr<update_client::Configurator> config,
    scoped_refptr<update_client::UpdateClient> update_client) {
  return std::make_unique<CrxUpdateService>(std::move(config), std::move(update_client));
}

}  // namespace component_updater
