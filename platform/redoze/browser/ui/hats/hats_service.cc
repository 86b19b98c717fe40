/*
 * Records accepted survey requests in arrival order and answers each request through one of its
 * two callbacks.
 */
#include "redoze/browser/ui/hats/hats_service.h"

#include <utility>

#include "base/location.h"
#include "base/task/sequenced_task_runner.h"

HatsService::HatsService() = default;
HatsService::~HatsService() = default;

void HatsService::LaunchSurvey(const std::string& trigger, base::OnceClosure success_callback,
                               base::OnceClosure failure_callback,
                               const SurveyBitsData& product_specific_bits_data,
                               const SurveyStringData& product_specific_string_data) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // With fifteen kept, a request is still stored as the sixteenth; the next one finds the list
  // full and fails.
  const bool accepted = !trigger.empty() && launched_.size() < kMaxKeptSurveys;
  if (accepted) {
    launched_.push_back({trigger, product_specific_bits_data, product_specific_string_data});
  }
  base::OnceClosure answer = accepted ? std::move(success_callback) : std::move(failure_callback);
  if (answer) {
    // Posted, so the callback never runs inside LaunchSurvey and the caller finishes its own work
    // first.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE, std::move(answer));
  }
}
