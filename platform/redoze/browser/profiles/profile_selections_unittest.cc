/*
 * Checks the ready-made profile selections against a table, one row per selection and one expected
 * result per kind of profile. The profiles are built once and shared by the rows, since applying a
 * selection only reads them. Results are compared by pointer, so a redirect has to yield the very
 * same original profile.
 */
#include "redoze/browser/profiles/profile_selections.h"

#include "base/test/task_environment.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "gtest/gtest.h"

namespace {

TEST(ProfileSelectionsTest, EachRuleMapsEachKindOfProfile) {
  // Comes before the profiles so that it outlives them.
  base::test::TaskEnvironment task_environment;
  std::unique_ptr<TestingProfile> regular = TestingProfile::Builder().Build();
  std::unique_ptr<TestingProfile> guest =
      TestingProfile::Builder().SetKind(Profile::Kind::kGuest).Build();
  std::unique_ptr<TestingProfile> system =
      TestingProfile::Builder().SetKind(Profile::Kind::kSystem).Build();
  Profile* incognito = regular->GetPrimaryOTRProfile(true);

  // The four pointers are the expected results for the profiles of the same names, with null
  // meaning no service. In the "redirected" row, for instance, incognito expects regular.get().
  struct Case {
    const char* rule;
    ProfileSelections selections;
    Profile* regular;
    Profile* incognito;
    Profile* guest;
    Profile* system;
  } cases[] = {
      {"default", ProfileSelections::BuildDefault(), regular.get(), nullptr,
       guest.get(), nullptr},
      {"regular only", ProfileSelections::BuildForRegularProfile(),
       regular.get(), nullptr, nullptr, nullptr},
      {"redirected", ProfileSelections::BuildRedirectedToOriginal(),
       regular.get(), regular.get(), guest.get(), system.get()},
      {"own instance", ProfileSelections::BuildForRegularAndIncognito(),
       regular.get(), incognito, guest.get(), nullptr},
      {"none", ProfileSelections::BuildNoProfilesSelected(), nullptr, nullptr,
       nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // The rule's name is streamed into each check because a failure inside the loop would not
    // otherwise tell which row it came from.
    EXPECT_EQ(c.regular, c.selections.ApplyProfileSelection(regular.get()))
        << c.rule;
    EXPECT_EQ(c.incognito, c.selections.ApplyProfileSelection(incognito))
        << c.rule;
    EXPECT_EQ(c.guest, c.selections.ApplyProfileSelection(guest.get())) << c.rule;
    EXPECT_EQ(c.system, c.selections.ApplyProfileSelection(system.get()))
        << c.rule;
  }
}

}  // namespace
