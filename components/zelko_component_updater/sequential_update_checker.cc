/*
 * Turns one update check into a chain of smaller ones. `CheckForUpdates` stores the arguments and
 * orders the ids, `CheckNext` sends one batch through a fresh stock checker, and
 * `UpdateResultAvailable` collects the answer and calls `CheckNext` again until no id is left or a
 * request fails. The caller's callback is posted once, at the end of the chain.
 */
#include "components/zelko_component_updater/sequential_update_checker.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/logging.h"
#include "base/task/sequenced_task_runner.h"
#include "components/update_client/configurator.h"
#include "components/update_client/update_context.h"

namespace zelko_component_updater {

// static
std::unique_ptr<update_client::UpdateChecker> SequentialUpdateChecker::Create(
    scoped_refptr<update_client::Configurator> config,
    update_client::PersistedData* persisted_data) {
  VLOG(3) << "Create";
  return std::make_unique<SequentialUpdateChecker>(std::move(config), persisted_data);
}

SequentialUpdateChecker::SequentialUpdateChecker(
    scoped_refptr<update_client::Configurator> config,
    update_client::PersistedData* persisted_data)
    : config_(std::move(config)), persisted_data_(persisted_data) {
  VLOG(3) << "SequentialUpdateChecker";
}

SequentialUpdateChecker::~SequentialUpdateChecker() {
  VLOG(3) << "> ~SequentialUpdateChecker";
  VLOG(3) << "< ~SequentialUpdateChecker";
}

// Reads `update_context_`, so that must be set first. An id that is unknown, or has no component
// data or installer, counts as not the product's.
bool SequentialUpdateChecker::IsZelkoComponentId(const std::string& id) const {
  auto it = update_context_->components.find(id);
  if (it == update_context_->components.end()) {
    return false;
  }
  const std::optional<update_client::CrxComponent>& crx = it->second->crx_component;
  return crx && crx->installer && crx->installer->IsZelkoComponent();
}

void SequentialUpdateChecker::CheckForUpdates(
    scoped_refptr<update_client::UpdateContext> context,
    const std::map<std::string, std::string>& additional_attributes,
    UpdateCheckCallback update_check_callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  VLOG(3) << "> CheckForUpdates";
  update_context_ = std::move(context);
  additional_attributes_ = additional_attributes;
  update_check_callback_ = std::move(update_check_callback);

  // The product's components first, each group in its own order.
  std::vector<std::string>& ids = update_context_->components_to_check_for_updates;
  // `ids` is a reference, so the caller's context is reordered too. With product ids P1 and P2,
  // the list a, P1, b, P2 becomes P1, P2, a, b.
  std::stable_partition(ids.begin(), ids.end(),
                        [this](const std::string& id) { return IsZelkoComponentId(id); });
  remaining_ids_.assign(ids.begin(), ids.end());
  if (remaining_ids_.empty()) {
    // Posted, not run here, so the caller does not get its callback while still inside
    // `CheckForUpdates`.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE, base::BindOnce(std::move(update_check_callback_), results_,
                                  update_client::ErrorCategory::kNone, 0, 0));
  } else {
    CheckNext();
  }
  VLOG(3) << "< CheckForUpdates";
}

void SequentialUpdateChecker::CheckNext() {
  VLOG(3) << "> CheckNext()";
  DCHECK(!remaining_ids_.empty());
  std::vector<std::string> batch = {remaining_ids_.front()};
  remaining_ids_.pop_front();
  // Relies on the partition: P1, P2, a, b goes out as {P1, P2}, {a}, {b}. Once the front is not a
  // product id none follows, so the loop adds nothing and the batch stays at one.
  while (!remaining_ids_.empty() && IsZelkoComponentId(remaining_ids_.front())) {
    batch.push_back(remaining_ids_.front());
    remaining_ids_.pop_front();
  }

  // The batch gets a context of its own that lists just its ids. Its completion callback does
  // nothing, because the outcome is reported through `UpdateResultAvailable`.
  auto batch_context = base::MakeRefCounted<update_client::UpdateContext>(
      update_context_->config, update_context_->crx_cache, update_context_->is_foreground,
      update_context_->is_install, batch, update_context_->crx_state_change_callback,
      update_context_->notify_observers_callback, base::DoNothing(),
      update_context_->persisted_data, /*is_update_check_only=*/false);
  for (const std::string& id : batch) {
    const update_client::Component& whole = *update_context_->components.at(id);
    // Components without data never reach a check.
    CHECK(whole.crx_component);
    // The new context made a bare entry for each id. The component data, version and fingerprint
    // must be copied over for the request to describe what is installed.
    update_client::Component& component = *batch_context->components.at(id);
    component.crx_component = whole.crx_component;
    component.previous_version = whole.crx_component->version;
    component.previous_fp = whole.crx_component->fingerprint;
    batch_context->components_to_check_for_updates.push_back(id);
  }

  // The qualified name picks the stock checker; this class's own `Create` would lead back here.
  update_checker_ = update_client::UpdateChecker::Create(config_, persisted_data_);
  update_checker_->CheckForUpdates(
      batch_context, additional_attributes_,
      base::BindOnce(&SequentialUpdateChecker::UpdateResultAvailable,
                     weak_factory_.GetWeakPtr()));
  VLOG(3) << "< CheckNext()";
}

void SequentialUpdateChecker::UpdateResultAvailable(
    const std::optional<update_client::ProtocolParser::Results>& results,
    update_client::ErrorCategory error_category, int error, int retry_after_sec) {
  VLOG(3) << "< UpdateResultAvailable(" << error << ")";
  if (!error) {
    CHECK(results);
    // Added before the next batch starts, so the merged list follows the order of the requests.
    results_.list.insert(results_.list.end(), results->list.begin(), results->list.end());
    if (!remaining_ids_.empty()) {
      CheckNext();
      VLOG(3) << "> UpdateResultAvailable(" << error << ")";
      return;
    }
  }
  // Stays empty on an error, even when earlier batches succeeded. If {P1, P2} is answered and {a}
  // fails, the caller gets no results and the error of {a}, and b is not sent.
  std::optional<update_client::ProtocolParser::Results> merged;
  if (!error) {
    merged = results_;
  }
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(std::move(update_check_callback_), std::move(merged),
                                error_category, error, retry_after_sec));
  remaining_ids_.clear();
  VLOG(3) << "> UpdateResultAvailable(" << error << ")";
}

scoped_refptr<update_client::UpdateClient> UpdateClientFactory(
    scoped_refptr<update_client::Configurator> config) {
  VLOG(3) << "Zelko UpdateClientFactory called";
  // Repeating, because the client calls the factory anew whenever it needs a checker.
  return update_client::UpdateClientFactory(std::move(config),
                                            base::BindRepeating(&SequentialUpdateChecker::Create));
}

}  // namespace zelko_component_updater
