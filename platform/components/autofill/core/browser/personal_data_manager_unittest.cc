/*
 * Drives one PersonalDataManager through loading and card edits, with an observer that counts
 * notifications. The card list and the count are checked side by side, so an accepted edit must
 * both take effect and be announced.
 */
#include "components/autofill/core/browser/personal_data_manager.h"

#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace autofill {
namespace {

class CountingObserver : public PersonalDataManagerObserver {
 public:
  void OnPersonalDataChanged() override { ++changes; }
  int changes = 0;
};

TEST(PersonalDataManagerTest, LoadsAfterConstructionThenTellsOfEveryChange) {
  base::test::TaskEnvironment task_environment;
  PersonalDataManager manager;
  CountingObserver observer;
  manager.AddObserver(&observer);
  EXPECT_FALSE(manager.IsPaymentDataLoaded());
  // Nothing can change before the data has loaded.
  EXPECT_FALSE(manager.AddCreditCard({"card-1", "Work", "4242", 12, 2030}));
  // Loading completes only when posted tasks run; until this line the manager refuses edits.
  task_environment.RunUntilIdle();
  EXPECT_TRUE(manager.IsAddressDataLoaded());
  EXPECT_TRUE(manager.IsPaymentDataLoaded());
  EXPECT_EQ(1, observer.changes);
  EXPECT_TRUE(manager.GetCreditCards().empty());

  EXPECT_TRUE(manager.AddCreditCard({"card-1", "Work", "4242", 12, 2030}));
  EXPECT_TRUE(manager.AddCreditCard({"card-1", "Work", "1881", 1, 2031}));  // Replaces.
  EXPECT_FALSE(manager.AddCreditCard({"", "No id", "0000", 1, 2031}));
  ASSERT_EQ(1u, manager.GetCreditCards().size());
  EXPECT_EQ("1881", manager.GetCreditCards()[0].last_four_digits);
  EXPECT_FALSE(manager.RemoveCreditCard("card-2"));
  EXPECT_TRUE(manager.RemoveCreditCard("card-1"));
  EXPECT_TRUE(manager.GetCreditCards().empty());
  // One for the load and one each for the add, the replacement and the removal: 1 + 3 = 4. The two
  // refused calls add none.
  EXPECT_EQ(4, observer.changes);
  manager.RemoveObserver(&observer);
}

}  // namespace
}  // namespace autofill
