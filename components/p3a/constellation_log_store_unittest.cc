#include "components/p3a/constellation_log_store.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/values.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace p3a {
namespace {

// Stores one message per epoch given, reloads the store at `current`, and
// answers which epochs it loaded and which are left in the preference.
struct EpochWindow {
  std::set<int> loaded;
  std::set<std::string> left;
};

EpochWindow LoadAt(MetricCadence cadence, const std::vector<int>& epochs, int current) {
  TestingPrefServiceSimple local_state;
  ConstellationLogStore::RegisterLocalStatePrefs(local_state.registry());
  ConstellationLogStore store(local_state, cadence);
  for (int epoch : epochs) {
    store.StoreMessage("Zelko.Test", static_cast<uint8_t>(epoch), "m" + base::NumberToString(epoch));
  }
  store.set_current_epoch(static_cast<uint8_t>(current));
  store.LoadPersistedUnsentLogs();
  EpochWindow window;
  while (store.has_unsent_logs()) {
    store.StageNextLog();
    window.loaded.insert(store.staged_key()->epoch);
    store.MarkStagedLogAsSent();
  }
  for (const auto [epoch_text, value] :
       local_state.GetDict(ConstellationLogStore::PrefName(cadence))) {
    window.left.insert(epoch_text);
  }
  return window;
}

// Each cadence keeps its number of epochs up to the current one: older ones
// and ones above it are removed at the load, also across the wrap of the
// epoch number from 255 to 0.
TEST(ConstellationLogStoreTest, ALoadKeepsTheCadencesWindowOfEpochsAndRemovesTheRest) {
  struct Case {
    const char* name;
    MetricCadence cadence;
    std::vector<int> stored;
    int current;
    std::set<int> loaded;
  } cases[] = {
      {"typical", MetricCadence::kTypical, {5, 6, 7, 8, 9, 10, 11}, 10, {7, 8, 9, 10}},
      {"slow", MetricCadence::kSlow, {8, 9, 10}, 10, {9, 10}},
      {"express", MetricCadence::kExpress, {9, 10, 20, 30, 31}, 30, {10, 20, 30}},
      {"after the wrap", MetricCadence::kTypical, {253, 254, 255, 0}, 0, {0}},
      {"just before the wrap", MetricCadence::kTypical, {251, 252, 253, 254, 255}, 255,
       {252, 253, 254, 255}},
      {"the window's edge", MetricCadence::kTypical, {0, 1}, 4, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EpochWindow window = LoadAt(c.cadence, c.stored, c.current);
    EXPECT_EQ(window.loaded, c.loaded);
    std::set<std::string> expected_left;
    for (int epoch : c.loaded) {
      // Sent messages leave their (empty) epoch dictionary until it expires.
      expected_left.insert(base::NumberToString(epoch));
    }
    EXPECT_EQ(window.left, expected_left);
  }
}

// What is not an epoch or not a message is neither loaded nor removed; a
// second message of a histogram in one epoch replaces the first.
TEST(ConstellationLogStoreTest, StrangeEntriesStayAndALaterMessageReplacesAnEarlierOne) {
  TestingPrefServiceSimple local_state;
  ConstellationLogStore::RegisterLocalStatePrefs(local_state.registry());
  const char* pref = ConstellationLogStore::PrefName(MetricCadence::kTypical);
  {
    base::Value::Dict stored;
    stored.SetByDottedPath("not-an-epoch.Zelko.A", "x");
    base::Value::Dict epoch;
    epoch.Set("Zelko.Number", 5);
    epoch.Set("Zelko.Text", "kept");
    stored.Set("3", std::move(epoch));
    local_state.SetDict(pref, std::move(stored));
  }
  ConstellationLogStore store(local_state, MetricCadence::kTypical);
  store.StoreMessage("Zelko.Twice", 3, "first");
  store.StoreMessage("Zelko.Twice", 3, "second");
  store.set_current_epoch(3);
  store.LoadPersistedUnsentLogs();
  std::vector<std::string> logs;
  while (store.has_unsent_logs()) {
    store.StageNextLog();
    logs.push_back(store.staged_key()->histogram_name + "=" + store.staged_log());
    store.MarkStagedLogAsSent();
  }
  // (The store stages its messages in no set order.)
  std::sort(logs.begin(), logs.end());
  EXPECT_EQ(logs, (std::vector<std::string>{"Zelko.Text=kept", "Zelko.Twice=second"}));
  EXPECT_TRUE(local_state.GetDict(pref).contains("not-an-epoch"));
  EXPECT_TRUE(local_state.GetDict(pref).FindDict("3")->contains("Zelko.Number"));
}

}  // namespace
}  // namespace p3a
