/*
 * Runs the model against an in-memory preference store and checks three things: the value each
 * call answers, the events an observer receives, and what another model reads back from the same
 * store. The last is how persistence is tested, since a new model shares nothing with the old one
 * but the preference. Groups are built by one helper that does no validation, so filtering and
 * refusal are left to the code under test.
 */
#include "components/saved_tab_groups/saved_tab_group_model.h"

#include <string>
#include <vector>

#include "base/json/json_reader.h"
#include "base/values.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace {

// Keeps the events as text in arrival order, so one vector comparison checks their kind, target,
// order and number together.
class RecordingObserver : public SavedTabGroupModelObserver {
 public:
  void SavedTabGroupAdded(const std::string& guid) override { events.push_back("added " + guid); }
  void SavedTabGroupUpdated(const std::string& guid) override {
    events.push_back("updated " + guid);
  }
  void SavedTabGroupRemoved(const std::string& guid) override {
    events.push_back("removed " + guid);
  }
  std::vector<std::string> events;
};

// Addresses go in unchecked: "" or "nonsense" becomes a tab with an invalid GURL, which is what
// the refusal cases need. The group has no id of its own and is not open in a window.
SavedTabGroup MakeGroup(std::u16string title, int color, std::vector<const char*> urls) {
  SavedTabGroup group;
  group.title = std::move(title);
  group.color = color;
  for (const char* url : urls) {
    group.saved_tabs.push_back({GURL(url), u"tab"});
  }
  return group;
}

class SavedTabGroupModelTest : public testing::Test {
 protected:
  // The preference has to be registered before a model is built over it, because a model has its
  // stored groups as soon as it is constructed. The store is a fixture member and so outlives the
  // models local to a test.
  SavedTabGroupModelTest() { SavedTabGroupModel::RegisterProfilePrefs(prefs_.registry()); }

  TestingPrefServiceSimple prefs_;
};

// The inner scope destroys the first model, so whatever the second one shows must have come
// through the preference.
TEST_F(SavedTabGroupModelTest, GroupsAreSavedUpdatedAndRemovedAndOutliveTheModel) {
  std::string work, later;
  {
    SavedTabGroupModel model(&prefs_);
    RecordingObserver observer;
    model.AddObserver(&observer);
    // A refusal turns into an empty string here, which the length checks below catch before the id
    // is used to dereference a Get result.
    work = model.Save(MakeGroup(u"Work", 1, {"https://a.test/", "not a url", "https://b.test/"}))
               .value_or("");
    // An empty title is accepted, and 8 is the highest colour allowed.
    later = model.Save(MakeGroup(u"", 8, {"http://c.test/"})).value_or("");
    ASSERT_EQ(32u, work.size());
    ASSERT_EQ(32u, later.size());
    EXPECT_NE(work, later);
    // The invalid address is left out.
    ASSERT_EQ(2u, model.Get(work)->saved_tabs.size());
    EXPECT_TRUE(model.UpdateVisualData(later, u"Later", 3));
    // The new list replaces the old one: the two tabs kept by Save become the single one the
    // reopened model is expected to hold.
    EXPECT_TRUE(model.UpdateTabs(work, {{GURL("https://d.test/"), u"D"}}));
    // Open in a window, then closed there: not stored, but told.
    EXPECT_TRUE(model.OnGroupOpenedLocally(work, 41));
    EXPECT_EQ(work, model.GetByLocalGroupId(41)->saved_guid);
    // Opening the same group under the same id again changes nothing, so it answers false and must
    // leave no event behind.
    EXPECT_FALSE(model.OnGroupOpenedLocally(work, 41));
    EXPECT_TRUE(model.OnGroupClosedLocally(41));
    EXPECT_FALSE(model.OnGroupClosedLocally(41));
    EXPECT_EQ(nullptr, model.GetByLocalGroupId(41));
    // Six events for six effective calls: two saves, the new look, the new tabs, the opening and
    // the closing. The repeated open and close that answered false add none.
    EXPECT_EQ((std::vector<std::string>{"added " + work, "added " + later, "updated " + later,
                                        "updated " + work, "updated " + work,
                                        "updated " + work}),
              observer.events);
    // Left open on purpose when the model goes, so that the reopened model can show that the 7 was
    // not stored. It comes after the event comparison, which would otherwise see a seventh entry.
    EXPECT_TRUE(model.OnGroupOpenedLocally(later, 7));
    // The observer is declared after the model and is therefore destroyed first, so it has to be
    // taken off the list while both exist.
    model.RemoveObserver(&observer);
  }
  SavedTabGroupModel reopened(&prefs_);
  ASSERT_EQ(2u, reopened.saved_tab_groups().size());
  const SavedTabGroup& first = reopened.saved_tab_groups()[0];
  EXPECT_EQ(work, first.saved_guid);
  EXPECT_EQ(u"Work", first.title);
  EXPECT_EQ(1, first.color);
  EXPECT_EQ((std::vector<SavedTabGroupTab>{{GURL("https://d.test/"), u"D"}}), first.saved_tabs);
  const SavedTabGroup& second = reopened.saved_tab_groups()[1];
  EXPECT_EQ(u"Later", second.title);
  EXPECT_EQ(3, second.color);
  // A window's group id is this process's: a new model has none open.
  EXPECT_FALSE(second.local_group_id);

  RecordingObserver observer;
  reopened.AddObserver(&observer);
  EXPECT_TRUE(reopened.Remove(work));
  EXPECT_FALSE(reopened.Remove(work));
  EXPECT_EQ(std::vector<std::string>{"removed " + work}, observer.events);
  reopened.RemoveObserver(&observer);
  // A third model is built while `reopened` is still alive, which shows that the removal was
  // written at once and not on destruction.
  EXPECT_EQ(1u, SavedTabGroupModel(&prefs_).saved_tab_groups().size());
}

// Every refused call must leave the group saved at the start as it was; the checks after the calls
// compare its title, colour and tab count.
TEST_F(SavedTabGroupModelTest, RefusalsChangeNothing) {
  SavedTabGroupModel model(&prefs_);
  const std::string guid = model.Save(MakeGroup(u"Kept", 2, {"https://a.test/"})).value_or("");
  ASSERT_FALSE(guid.empty());
  struct Case {
    const char* name;
    SavedTabGroup group;
  } cases[] = {
      {"no tabs", MakeGroup(u"x", 0, {})},
      {"no valid tab", MakeGroup(u"x", 0, {"", "nonsense"})},
      {"colour below the nine", MakeGroup(u"x", -1, {"https://a.test/"})},
      {"colour past the nine", MakeGroup(u"x", 9, {"https://a.test/"})},
  };
  // The loop variable is not const because each group is moved into Save.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(model.Save(std::move(c.group)));
  }
  EXPECT_FALSE(model.UpdateVisualData(guid, u"x", 9));
  EXPECT_FALSE(model.UpdateVisualData("unknown", u"x", 1));
  // The only tab offered is invalid, so the whole update is refused and the old tab stays instead
  // of the group ending up empty.
  EXPECT_FALSE(model.UpdateTabs(guid, {{GURL("nonsense"), u""}}));
  EXPECT_FALSE(model.OnGroupOpenedLocally("unknown", 3));
  ASSERT_EQ(1u, model.saved_tab_groups().size());
  EXPECT_EQ(u"Kept", model.Get(guid)->title);
  EXPECT_EQ(2, model.Get(guid)->color);
  EXPECT_EQ(1u, model.Get(guid)->saved_tabs.size());

  // The store holds at most kMaxGroups.
  while (model.saved_tab_groups().size() < SavedTabGroupModel::kMaxGroups) {
    // Must be an assertion that ends the test: after a refused Save the size would not grow and
    // the loop would never finish. One group exists already, so 199 saves reach the limit of 200.
    ASSERT_TRUE(model.Save(MakeGroup(u"n", 0, {"https://n.test/"})));
  }
  EXPECT_FALSE(model.Save(MakeGroup(u"one more", 0, {"https://n.test/"})));
}

TEST_F(SavedTabGroupModelTest, OneWindowGroupStandsForOneSavedGroup) {
  SavedTabGroupModel model(&prefs_);
  const std::string a = model.Save(MakeGroup(u"A", 0, {"https://a.test/"})).value_or("");
  const std::string b = model.Save(MakeGroup(u"B", 0, {"https://b.test/"})).value_or("");
  ASSERT_TRUE(model.OnGroupOpenedLocally(a, 5));
  // Window group 5 moves from the first saved group to the second. The first loses its id, so a
  // lookup by 5 has a single answer.
  ASSERT_TRUE(model.OnGroupOpenedLocally(b, 5));
  EXPECT_FALSE(model.Get(a)->local_group_id);
  EXPECT_EQ(5, model.Get(b)->local_group_id);
  SavedTabGroup copy = MakeGroup(u"C", 0, {"https://c.test/"});
  // An id supplied by the caller is not taken over by Save; otherwise this copy and the second
  // group would both claim window group 5.
  copy.local_group_id = 5;
  const std::string c = model.Save(std::move(copy)).value_or("");
  EXPECT_FALSE(model.Get(c)->local_group_id);
}

// Of the nine entries only the first and the last survive. The others fail on a repeated id, an id
// that is too short, colour 12, no valid tab, a colour that is not a number, and two values that
// are not dictionaries.
TEST_F(SavedTabGroupModelTest, StoredEntriesThatDoNotParseAreDroppedAndTheRestLoad) {
  const char* kStored = R"([
    {"guid": "0123456789abcdef0123456789abcdef", "title": "Good", "color": 4,
     "tabs": [{"url": "https://a.test/", "title": "A"}, {"url": "bad"}, {"title": "no url"}]},
    {"guid": "0123456789abcdef0123456789abcdef", "title": "Same id", "color": 4,
     "tabs": [{"url": "https://a.test/"}]},
    {"guid": "short", "color": 1, "tabs": [{"url": "https://a.test/"}]},
    {"guid": "ffffffffffffffffffffffffffffffff", "color": 12, "tabs": [{"url": "https://a.test/"}]},
    {"guid": "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee", "color": 2, "tabs": [{"url": "bad"}]},
    {"guid": "dddddddddddddddddddddddddddddddd", "color": "red", "tabs": []},
    "not a dict", 7,
    {"guid": "cccccccccccccccccccccccccccccccc", "color": 8, "tabs": [{"url": "http://b.test/"}]}
  ])";
  std::optional<base::Value> stored = base::JSONReader::Read(kStored);
  ASSERT_TRUE(stored && stored->is_list());
  // Stored before the model is constructed, since that is when the list is read.
  prefs_.SetList(SavedTabGroupModel::kGroupsPref, std::move(*stored).TakeList());
  SavedTabGroupModel model(&prefs_);
  ASSERT_EQ(2u, model.saved_tab_groups().size());
  EXPECT_EQ(u"Good", model.saved_tab_groups()[0].title);
  // A bad tab does not cost the group: one of three is kept, the others having an invalid address
  // or none.
  EXPECT_EQ((std::vector<SavedTabGroupTab>{{GURL("https://a.test/"), u"A"}}),
            model.saved_tab_groups()[0].saved_tabs);
  // The last entry has no title, which reads as an empty one and is no reason to drop it.
  EXPECT_EQ(u"", model.saved_tab_groups()[1].title);
  EXPECT_EQ(8, model.saved_tab_groups()[1].color);
}

}  // namespace
