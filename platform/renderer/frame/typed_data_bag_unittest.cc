#include "renderer/frame/typed_data_bag.h"

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace content {
namespace {

// Writes its name into a shared log when it goes.
struct Logged {
  Logged(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
  virtual ~Logged() { log->push_back(name); }
  std::string name;
  std::vector<std::string>* log;
};
struct Interface : Logged {
  using Logged::Logged;
  virtual int Answer() const { return 1; }
};
struct Implementation : Interface {
  using Interface::Interface;
  int Answer() const override { return 2; }
};
struct Other : Logged {
  using Logged::Logged;
};
struct Counter {
  int count = 0;
};

TEST(TypedDataBagTest, OneObjectPerTypeFoundByItsType) {
  std::vector<std::string> log;
  {
    TypedDataBag bag;
    EXPECT_EQ(bag.Get<Interface>(), nullptr);
    // Stored under the interface, holding an implementation.
    bag.Set<Interface>(std::make_unique<Implementation>("first", &log));
    ASSERT_NE(bag.Get<Interface>(), nullptr);
    EXPECT_EQ(bag.Get<Interface>()->Answer(), 2);
    // Another type is another entry.
    bag.Set<Other>(std::make_unique<Other>("other", &log));
    EXPECT_EQ(bag.Get<Other>()->name, "other");
    EXPECT_EQ(bag.Get<Implementation>(), nullptr);
    // Replacing destroys the old one at once.
    bag.Set<Interface>(std::make_unique<Interface>("second", &log));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_EQ(bag.Get<Interface>()->Answer(), 1);
    // Made on first use, the same object afterwards.
    ++bag.GetOrCreate<Counter>().count;
    ++bag.GetOrCreate<Counter>().count;
    EXPECT_EQ(bag.Get<Counter>()->count, 2);
    // Null removes.
    EXPECT_EQ(bag.Set<Other>(nullptr), nullptr);
    EXPECT_EQ(bag.Get<Other>(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "other"}));
    bag.Set<Other>(std::make_unique<Other>("third", &log));
  }
  // The rest go newest first.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "other", "third", "second"}));
}

// An object that goes may still find the ones stored before it.
TEST(TypedDataBagTest, AnObjectGoingFindsTheOlderOnes) {
  struct Registry {
    int users = 0;
  };
  struct User {
    explicit User(TypedDataBag* bag) : bag(bag) { ++bag->Get<Registry>()->users; }
    ~User() {
      Registry* registry = bag->Get<Registry>();
      EXPECT_NE(registry, nullptr);
      if (registry) {
        --registry->users;
      }
    }
    TypedDataBag* bag;
  };
  TypedDataBag bag;
  bag.GetOrCreate<Registry>();
  bag.Set<User>(std::make_unique<User>(&bag));
  EXPECT_EQ(bag.Get<Registry>()->users, 1);
  bag.Clear();
  EXPECT_EQ(bag.Get<Registry>(), nullptr);
  EXPECT_EQ(bag.Get<User>(), nullptr);
}

}  // namespace
}  // namespace content
