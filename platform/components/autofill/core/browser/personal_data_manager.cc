/*
 * Keeps cards in a vector keyed by guid and reports changes to observers. The constructor posts
 * OnDataLoaded, and AddCreditCard refuses cards until that task has run. Loading and each
 * successful add or remove end in NotifyChanged, which calls the observers synchronously.
 */
#include "components/autofill/core/browser/personal_data_manager.h"

#include <algorithm>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"

namespace autofill {

// Needs a current default task runner. The weak pointer drops the posted call if this object is
// destroyed first.
PersonalDataManager::PersonalDataManager() {
  // The store answers after construction, as a database would.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&PersonalDataManager::OnDataLoaded, weak_factory_.GetWeakPtr()));
}

PersonalDataManager::~PersonalDataManager() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

void PersonalDataManager::AddObserver(PersonalDataManagerObserver* observer) {
  observers_.AddObserver(observer);
}

void PersonalDataManager::RemoveObserver(PersonalDataManagerObserver* observer) {
  observers_.RemoveObserver(observer);
}

bool PersonalDataManager::AddCreditCard(const CreditCard& card) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!payment_data_loaded_ || card.guid.empty()) {
    return false;
  }
  auto it = std::find_if(credit_cards_.begin(), credit_cards_.end(),
                         [&](const CreditCard& stored) { return stored.guid == card.guid; });
  if (it != credit_cards_.end()) {
    *it = card;
  } else {
    credit_cards_.push_back(card);
  }
  NotifyChanged();
  return true;
}

bool PersonalDataManager::RemoveCreditCard(const std::string& guid) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // remove_if only moves the kept cards forward; erase then cuts off the tail. An unchanged end
  // means no match, so observers are not told.
  auto removed = std::remove_if(credit_cards_.begin(), credit_cards_.end(),
                                [&](const CreditCard& stored) { return stored.guid == guid; });
  if (removed == credit_cards_.end()) {
    return false;
  }
  credit_cards_.erase(removed, credit_cards_.end());
  NotifyChanged();
  return true;
}

void PersonalDataManager::OnDataLoaded() {
  // Both flags are set before notifying, so an observer can already add cards from its callback.
  address_data_loaded_ = true;
  payment_data_loaded_ = true;
  NotifyChanged();
}

void PersonalDataManager::NotifyChanged() {
  for (PersonalDataManagerObserver& observer : observers_) {
    observer.OnPersonalDataChanged();
  }
}

}  // namespace autofill
