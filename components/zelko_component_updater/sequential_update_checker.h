// An update checker that splits one check into requests sent one after
// the other: the product's own components together, every other component
// alone. The answers are merged and reported once; the first failing
// request ends the check.
#ifndef COMPONENTS_ZELKO_COMPONENT_UPDATER_SEQUENTIAL_UPDATE_CHECKER_H_
#define COMPONENTS_ZELKO_COMPONENT_UPDATER_SEQUENTIAL_UPDATE_CHECKER_H_

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/update_client/update_checker.h"
#include "components/update_client/update_client.h"

namespace zelko_component_updater {

// Serves a single check: `results_` is not cleared between calls and the callback is consumed when
// it is posted. Destroying the object midway drops the pending answer, and the caller's callback
// then does not run.
class SequentialUpdateChecker : public update_client::UpdateChecker {
 public:
  // Has the signature the update client expects of a checker factory.
  static std::unique_ptr<update_client::UpdateChecker> Create(
      scoped_refptr<update_client::Configurator> config,
      update_client::PersistedData* persisted_data);

  SequentialUpdateChecker(scoped_refptr<update_client::Configurator> config,
                          update_client::PersistedData* persisted_data);
  SequentialUpdateChecker(const SequentialUpdateChecker&) = delete;
  SequentialUpdateChecker& operator=(const SequentialUpdateChecker&) = delete;
  ~SequentialUpdateChecker() override;

  void CheckForUpdates(scoped_refptr<update_client::UpdateContext> context,
                       const std::map<std::string, std::string>& additional_attributes,
                       UpdateCheckCallback update_check_callback) override;

 private:
  bool IsZelkoComponentId(const std::string& id) const;
  // Needs at least one id in `remaining_ids_`; takes the next batch off its front and sends it.
  void CheckNext();
  void UpdateResultAvailable(const std::optional<update_client::ProtocolParser::Results>& results,
                             update_client::ErrorCategory error_category, int error,
                             int retry_after_sec);

  const scoped_refptr<update_client::Configurator> config_;
  // Not owned; it must outlive this object, which passes it to each batch's checker.
  update_client::PersistedData* const persisted_data_;
  // Kept for the whole check, as each batch context is filled from it.
  scoped_refptr<update_client::UpdateContext> update_context_;
  std::map<std::string, std::string> additional_attributes_;
  UpdateCheckCallback update_check_callback_;
  // Ids not yet sent, with the product's at the front.
  std::deque<std::string> remaining_ids_;
  // The checker of the current batch, replaced when the next one starts.
  std::unique_ptr<update_client::UpdateChecker> update_checker_;
  update_client::ProtocolParser::Results results_;
  SEQUENCE_CHECKER(sequence_checker_);
  // Last, so weak pointers are invalidated before the other members are destroyed.
  base::WeakPtrFactory<SequentialUpdateChecker> weak_factory_{this};
};

// The update client with the sequential checker.
scoped_refptr<update_client::UpdateClient> UpdateClientFactory(
    scoped_refptr<update_client::Configurator> config);

}  // namespace zelko_component_updater

#endif  // COMPONENTS_ZELKO_COMPONENT_UPDATER_SEQUENTIAL_UPDATE_CHECKER_H_
