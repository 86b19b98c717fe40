// A profile's stored autofill data: its addresses and payment cards.
//
// The data loads after construction, as from a database, and observers are
// told once it has loaded and after every change. This browser has no
// autofill database yet: the store starts empty and what is added lasts
// for the session. Only what identifies a card to its owner is kept (a
// nickname, the last four digits and the expiry), never a full number.
//
// Lives on the UI thread.
#ifndef COMPONENTS_AUTOFILL_CORE_BROWSER_PERSONAL_DATA_MANAGER_H_
#define COMPONENTS_AUTOFILL_CORE_BROWSER_PERSONAL_DATA_MANAGER_H_

#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/sequence_checker.h"
#include "components/keyed_service/core/keyed_service.h"

namespace autofill {

struct CreditCard {
  std::string guid;
  std::string nickname;
  std::string last_four_digits;
  int expiration_month = 0;
  int expiration_year = 0;
};

class PersonalDataManagerObserver : public base::CheckedObserver {
 public:
  // The data finished loading, or changed after that.
  virtual void OnPersonalDataChanged() = 0;
};

class PersonalDataManager : public KeyedService {
 public:
  PersonalDataManager();
  PersonalDataManager(const PersonalDataManager&) = delete;
  PersonalDataManager& operator=(const PersonalDataManager&) = delete;
  ~PersonalDataManager() override;

  void AddObserver(PersonalDataManagerObserver* observer);
  void RemoveObserver(PersonalDataManagerObserver* observer);

  bool IsAddressDataLoaded() const { return address_data_loaded_; }
  bool IsPaymentDataLoaded() const { return payment_data_loaded_; }

  // Empty until the payment data has loaded.
  const std::vector<CreditCard>& GetCreditCards() const { return credit_cards_; }
  // A card whose guid is stored already replaces it. Changes before the data
  // has loaded are refused (false).
  bool AddCreditCard(const CreditCard& card);
  // False when no card has `guid`.
  bool RemoveCreditCard(const std::string& guid);

 private:
  void OnDataLoaded();
  void NotifyChanged();

  SEQUENCE_CHECKER(sequence_checker_);
  bool address_data_loaded_ = false;
  bool payment_data_loaded_ = false;
  std::vector<CreditCard> credit_cards_;
  base::ObserverList<PersonalDataManagerObserver> observers_;
  base::WeakPtrFactory<PersonalDataManager> weak_factory_{this};
};

}  // namespace autofill

#endif  // COMPONENTS_AUTOFILL_CORE_BROWSER_PERSONAL_DATA_MANAGER_H_
