// The sidebar's items service over real preference files: the older stored
// form migrated once, malformed stored entries dropped without losing the
// rest, the item operations with their notifications and stored form, and
// the usage metrics.
#include "components/sidebar/browser/sidebar_service.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/run_loop.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/metrics/histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "base/test/task_environment.h"
#include "components/prefs/json_pref_store.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/pref_service.h"
#include "components/sidebar/browser/features.h"
#include "components/sidebar/browser/pref_names.h"
#include "components/sidebar/browser/sidebar_p3a.h"
#include "gtest/gtest.h"

namespace sidebar {
namespace {

using BuiltIn = SidebarItem::BuiltInItemType;
using Option = SidebarService::ShowSidebarOption;

const std::vector<BuiltIn> kRegularTypes = {BuiltIn::kMirvelChat, BuiltIn::kChatWidget,
                                            BuiltIn::kWallet,     BuiltIn::kBookmarks,
                                            BuiltIn::kReadingList, BuiltIn::kHistory,
                                            BuiltIn::kPlaylist};

// A short description of a list: "W" wallet, "B" bookmarks, "R" reading
// list, "P" playlist, and the host of each web item.
std::string Describe(const std::vector<SidebarItem>& items) {
  std::string out;
  for (const SidebarItem& item : items) {
    if (!out.empty()) {
      out += ",";
    }
    if (item.is_web()) {
      out += item.url.host();
      continue;
    }
    switch (item.built_in_item_type) {
      case BuiltIn::kWallet: out += "W"; break;
      case BuiltIn::kBookmarks: out += "B"; break;
      case BuiltIn::kReadingList: out += "R"; break;
      case BuiltIn::kPlaylist: out += "P"; break;
      default: out += "?" + std::to_string(static_cast<int>(item.built_in_item_type));
    }
  }
  return out;
}

// A profile's preference file on disk, read into a real preference
// service the way the browser reads it at start-up.
class SidebarServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    path_ = dir_.GetPath().AppendASCII("Preferences");
  }
  void TearDown() override {
    service_.reset();
    CloseProfile();
  }

  // Writes the preference file as an older version left it.
  void WriteFile(const std::string& json) { ASSERT_TRUE(base::WriteFile(path_, json)); }

  void OpenProfile() {
    auto registry = base::MakeRefCounted<PrefRegistrySimple>();
    SidebarService::RegisterProfilePrefs(registry.get(), Option::kShowAlways);
    auto store = std::make_unique<JsonPrefStore>(path_);
    store->ReadPrefs();
    prefs_ = std::make_unique<PrefService>(registry, std::move(store));
  }
  // Writes the preferences back and closes them.
  void CloseProfile() {
    if (!prefs_) {
      return;
    }
    base::RunLoop run_loop;
    prefs_->CommitPendingWrite(run_loop.QuitClosure());
    run_loop.Run();
    prefs_.reset();
  }
  SidebarService* Start(bool wallet_allowed = true) {
    OpenProfile();
    service_ = std::make_unique<SidebarService>(
        prefs_.get(), kRegularTypes, base::BindRepeating([](bool allowed) { return allowed; },
                                                         wallet_allowed));
    return service_.get();
  }
  void Restart(bool wallet_allowed = true) {
    service_.reset();
    CloseProfile();
    Start(wallet_allowed);
  }
  // The sidebar's part of the file as written.
  std::string StoredJson(const char* key) {
    const PrefService::Preference* pref = prefs_->FindPreference(key);
    if (!pref || !pref->HasUserSetting()) {
      return "unset";
    }
    std::string json;
    EXPECT_TRUE(base::JSONWriter::Write(*pref->GetValue(), &json));
    return json;
  }

  base::test::TaskEnvironment task_environment_;
  base::ScopedTempDir dir_;
  base::FilePath path_;
  std::unique_ptr<PrefService> prefs_;
  std::unique_ptr<SidebarService> service_;
};

TEST_F(SidebarServiceTest, OlderStoredFormIsMigratedOnceAndBadEntriesGoWithoutTheRest) {
  struct Case {
    const char* name;
    const char* file;           // the sidebar's preferences as stored
    const char* stored_items;   // after the migration and load
    const char* hidden;         // the hidden list after the migration
    const char* loaded;         // the items as loaded
  } cases[] = {
      {"wallet and bookmarks by url, one web item: the chat widget was removed",
       R"({"zelko":{"sidebar":{"sidebar_items":[
           {"type":0,"url":"redoze://wallet/"},
           {"type":0,"url":"redoze://sidebar-bookmarks.top-redoze/"},
           {"type":1,"url":"https://news.test/","title":"News"}]}}})",
       R"([{"built_in_item_type":2,"type":0},{"built_in_item_type":3,"type":0},)"
       R"({"title":"News","type":1,"url":"https://news.test/"}])",
       "[1]", "W,B,news.test,R"},
      {"all three known items present: nothing hidden",
       R"({"zelko":{"sidebar":{"sidebar_items":[
           {"type":0,"url":"https://talk.talvex.com/"},
           {"type":0,"url":"redoze://wallet/"},
           {"type":0,"url":"redoze://bookmarks/"}]}}})",
       R"([{"built_in_item_type":1,"type":0},{"built_in_item_type":2,"type":0},)"
       R"({"built_in_item_type":3,"type":0}])",
       "[]", "W,B,R"},
      {"history becomes type 5 and is later dropped at load",
       R"({"zelko":{"sidebar":{"sidebar_items":[
           {"type":0,"url":"redoze://history/"},
           {"type":0,"url":"https://together.talvex.com/"}]}}})",
       R"([{"built_in_item_type":5,"type":0},{"built_in_item_type":1,"type":0}])",
       "[2,3]", "R"},
      {"unknown, empty and missing urls are removed; odd entries passed over",
       R"({"zelko":{"sidebar":{"sidebar_items":[
           {"type":0,"url":"https://elsewhere.test/"},
           {"type":0,"url":""},
           {"type":0},
           {"url":"https://no-type.test/"},
           "not a dictionary",
           {},
           {"type":0,"url":"redoze://wallet/"}]}}})",
       R"([{"url":"https://no-type.test/"},{},{"built_in_item_type":2,"type":0}])",
       "[1,3]", "W,R"},
      {"already migrated: the stored lists stay as they are",
       R"({"zelko":{"sidebar":{"sidebar_items":[{"type":0,"url":"redoze://wallet/"}],
           "hidden_built_in_items":[3]}}})",
       R"([{"type":0,"url":"redoze://wallet/"}])", "[3]", "W,R"},
      {"never written: no migration, defaults in default order",
       R"({"zelko":{}})", "unset", "unset", "W,B,R"},
      {"new format with bad values: each is dropped, the rest kept",
       R"j({"zelko":{"sidebar":{"hidden_built_in_items":[],"sidebar_items":[
           {"type":1,"url":"https://a.test/","title":"A"},
           {"type":0,"built_in_item_type":4},
           {"type":0,"built_in_item_type":4},
           {"type":0,"built_in_item_type":1},
           {"type":0,"built_in_item_type":99},
           {"type":0,"built_in_item_type":"3"},
           {"type":1,"url":"javascript:alert(document.cookie)","title":"x"},
           {"type":1,"url":"file:///etc/passwd","title":"y"},
           {"type":1,"url":"data:text/html,<script>1</script>","title":"z"},
           {"type":"1","url":"https://string-type.test/"},
           {"type":1,"url":"https://b.test/","title":7},
           [1,2],
           {"type":0,"built_in_item_type":2}]}}})j",
       "keep", "[]", "a.test,R,b.test,B,W"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string json = c.file;
    std::erase(json, '\n');
    WriteFile(json);
    SidebarService* service = Start();
    EXPECT_EQ(Describe(service->items()), c.loaded);
    if (std::string(c.stored_items) != "keep") {
      EXPECT_EQ(StoredJson(kSidebarItems), c.stored_items);
    }
    EXPECT_EQ(StoredJson(kSidebarHiddenBuiltInItems), c.hidden);
    // Loading again gives the same list: the migration ran once.
    Restart();
    EXPECT_EQ(Describe(service_->items()), c.loaded);
    service_.reset();
    CloseProfile();
  }
}

TEST_F(SidebarServiceTest, ItemsFollowTheWalletPolicyAndTheFirstWriteDropsBadEntries) {
  WriteFile(R"({"zelko":{"sidebar":{"hidden_built_in_items":[],"sidebar_items":[)"
            R"j({"type":1,"url":"javascript:void(0)"},{"type":0,"built_in_item_type":2},)j"
            R"({"type":1,"url":"https://a.test/","title":"A"}]}}})");
  EXPECT_EQ(Describe(Start(/*wallet_allowed=*/false)->items()), "a.test,B,R");
  // A change writes the list as loaded: the refused page is gone for good.
  service_->MoveItem(2, 0);
  EXPECT_EQ(StoredJson(kSidebarItems),
            R"([{"built_in_item_type":4,"type":0},{"built_in_item_type":0,"open_in_panel":false,)"
            R"("title":"A","type":1,"url":"https://a.test/"},{"built_in_item_type":3,"type":0}])");
  EXPECT_EQ(StoredJson(kSidebarHiddenBuiltInItems), "[]");
  // Once the policy lifts, the wallet is in neither list and comes back.
  Restart(/*wallet_allowed=*/true);
  EXPECT_EQ(Describe(service_->items()), "R,a.test,W,B");
}

std::vector<std::string>* g_warnings = nullptr;

bool CaptureWarning(logging::LogSeverity severity, const char*, int, const std::string& message) {
  if (severity != logging::LOGGING_WARNING || !g_warnings) {
    return false;
  }
  g_warnings->push_back(message);
  return true;
}

// A file written by hand (or by a newer version) with items of types this
// version does not know: each is dropped at load with a warning naming the
// entry, the web and built-in items around it stay, and two more loads and
// a write keep exactly those.
TEST_F(SidebarServiceTest, ItemsOfAnUnknownTypeAreDroppedAtLoadWithAWarning) {
  WriteFile(R"({"zelko":{"sidebar":{"hidden_built_in_items":[3,4],"sidebar_items":[)"
            R"({"type":1,"url":"https://a.test/","title":"A"},)"
            R"({"type":2,"url":"https://newer-kind.test/","title":"N"},)"
            R"({"type":-1,"url":"https://negative.test/"},)"
            R"({"type":0,"built_in_item_type":2},)"
            R"({"type":7},)"
            R"({"type":1,"url":"https://b.test/","title":"B"}]}}})");
  std::vector<std::string> warnings;
  g_warnings = &warnings;
  const logging::LogMessageHandler previous = logging::GetLogMessageHandler();
  logging::SetLogMessageHandler(&CaptureWarning);
  SidebarService* service = Start();
  logging::SetLogMessageHandler(previous);
  g_warnings = nullptr;
  EXPECT_EQ(Describe(service->items()), "a.test,W,b.test");
  ASSERT_EQ(3u, warnings.size());
  EXPECT_NE(std::string::npos, warnings[0].find("unknown type")) << warnings[0];
  EXPECT_NE(std::string::npos, warnings[0].find("newer-kind.test")) << warnings[0];
  EXPECT_NE(std::string::npos, warnings[1].find("negative.test")) << warnings[1];
  EXPECT_NE(std::string::npos, warnings[2].find("7")) << warnings[2];
  // Every item loaded keeps its address through a write and the loads after.
  service_->MoveItem(0, 2);
  EXPECT_EQ(StoredJson(kSidebarItems),
            R"([{"built_in_item_type":2,"type":0},{"built_in_item_type":0,"open_in_panel":false,)"
            R"("title":"B","type":1,"url":"https://b.test/"},{"built_in_item_type":0,)"
            R"("open_in_panel":false,"title":"A","type":1,"url":"https://a.test/"}])");
  for (int load = 0; load < 2; ++load) {
    Restart();
    EXPECT_EQ(Describe(service_->items()), "W,b.test,a.test");
  }
}

class RecordingObserver : public SidebarService::Observer {
 public:
  void OnItemAdded(const SidebarItem& item, size_t index) override {
    log += "add " + Describe({item}) + "@" + std::to_string(index) + ";";
  }
  void OnItemMoved(const SidebarItem& item, size_t from, size_t to) override {
    log += "move " + std::to_string(from) + ">" + std::to_string(to) + ";";
  }
  void OnWillRemoveItem(const SidebarItem& item, size_t index) override {
    log += "will-remove " + std::to_string(index) + ";";
  }
  void OnItemRemoved(const SidebarItem& item, size_t index) override {
    log += "removed " + std::to_string(index) + ";";
  }
  void OnItemUpdated(const SidebarItem& item, const SidebarService::ItemUpdate& update) override {
    log += "update " + std::to_string(update.index) + (update.title_updated ? " title" : "") +
           (update.url_updated ? " url" : "") + ";";
  }
  void OnShowSidebarOptionChanged(SidebarService::ShowSidebarOption option) override {
    log += "option " + std::to_string(static_cast<int>(option)) + ";";
  }
  std::string log;
};

TEST_F(SidebarServiceTest, AddMoveRemoveAndUpdateNotifyAndStore) {
  WriteFile(R"({"zelko":{"sidebar":{"hidden_built_in_items":[3],"sidebar_items":[)"
            R"({"type":0,"built_in_item_type":4},{"type":1,"url":"https://a.test/","title":"A"},)"
            R"({"type":0,"built_in_item_type":2}]}}})");
  SidebarService* service = Start();
  ASSERT_EQ(Describe(service->items()), "R,a.test,W");
  RecordingObserver observer;
  service->AddObserver(&observer);
  service->AddObserver(&observer);  // refused, not doubled

  // Bookmarks go right after the wallet, their predecessor in the order.
  ASSERT_EQ(service->GetNotAddedDefaultSidebarItems().size(), 1u);
  EXPECT_TRUE(service->AddItem(service->GetNotAddedDefaultSidebarItems()[0]));
  EXPECT_EQ(Describe(service->items()), "R,a.test,W,B");
  EXPECT_EQ(StoredJson(kSidebarHiddenBuiltInItems), "[]");
  // Web items go to the end; pages the sidebar must not open are refused.
  EXPECT_TRUE(service->AddItem(SidebarItem::CreateWebItem(GURL("https://b.test/"), u"B")));
  for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,x",
                          "not a url"}) {
    EXPECT_FALSE(service->AddItem(SidebarItem::CreateWebItem(GURL(bad), u"bad"))) << bad;
  }
  EXPECT_EQ(Describe(service->items()), "R,a.test,W,B,b.test");

  service->MoveItem(4, 1);
  service->MoveItem(2, 2);
  EXPECT_EQ(Describe(service->items()), "R,b.test,a.test,W,B");
  service->RemoveItemAt(3);
  EXPECT_EQ(Describe(service->items()), "R,b.test,a.test,B");
  EXPECT_EQ(StoredJson(kSidebarHiddenBuiltInItems), "[2]");
  // Re-adding the wallet with the list [R, web, web, B]: no wallet
  // predecessor (chat widget, assistant) is present, so it goes first.
  service->AddItem(service->GetNotAddedDefaultSidebarItems()[0]);
  EXPECT_EQ(Describe(service->items()), "W,R,b.test,a.test,B");

  // Updates: title only; URL taken by another item; unknown old URL; a
  // script URL; unchanged values; a real move to a new page.
  const GURL a("https://a.test/"), b("https://b.test/"), c("https://c.test/");
  service->UpdateItem(a, a, u"A", u"Alpha");
  service->UpdateItem(a, b, u"Alpha", u"Alpha");
  service->UpdateItem(GURL("https://gone.test/"), c, u"", u"C");
  service->UpdateItem(a, GURL("javascript:alert(1)"), u"Alpha", u"Alpha");
  service->UpdateItem(a, a, u"Alpha", u"Alpha");
  service->UpdateItem(a, c, u"Alpha", u"Alpha");
  EXPECT_EQ(Describe(service->items()), "W,R,b.test,c.test,B");
  EXPECT_EQ(service->items()[3].title, u"Alpha");

  service->SetSidebarShowOption(Option::kShowNever);
  EXPECT_EQ(observer.log,
            "add B@3;add b.test@4;move 4>1;will-remove 3;removed 3;add W@0;"
            "update 3 title;update 3 url;option 3;");
  service->RemoveObserver(&observer);

  // What was stored is what loads next time.
  Restart();
  EXPECT_EQ(Describe(service_->items()), "W,R,b.test,c.test,B");
  EXPECT_EQ(service_->items()[3].title, u"Alpha");
  EXPECT_EQ(service_->GetSidebarShowOption(), Option::kShowNever);
}

TEST_F(SidebarServiceTest, DefaultsPanelItemAndTheRetiredShowOption) {
  {
    base::test::ScopedFeatureList playlist(features::kPlaylist);
    WriteFile(R"({"zelko":{"sidebar":{"hidden_built_in_items":[],"sidebar_show_option":2,)"
              R"("sidebar_items":[{"type":1,"url":"https://a.test/","title":"A"},)"
              R"({"type":0,"built_in_item_type":2}]}}})");
    SidebarService* service = Start();
    // Each missing default lands at the smaller of its default index and
    // the list's length.
    EXPECT_EQ(Describe(service->items()), "a.test,W,B,R,P");
    EXPECT_EQ(service->GetSidebarShowOption(), Option::kShowOnMouseOver);
    EXPECT_EQ(service->GetDefaultPanelItem()->built_in_item_type, BuiltIn::kReadingList);
    service->RemoveItemAt(3);
    EXPECT_EQ(service->GetDefaultPanelItem()->built_in_item_type, BuiltIn::kBookmarks);
    service->RemoveItemAt(2);
    EXPECT_EQ(service->GetDefaultPanelItem()->built_in_item_type, BuiltIn::kPlaylist);
    service->RemoveItemAt(2);
    EXPECT_FALSE(service->GetDefaultPanelItem());
    // Never the chat widget, history or the assistant type.
    std::string not_added = Describe(service->GetNotAddedDefaultSidebarItems());
    EXPECT_EQ(not_added, "B,R,P");
    service_.reset();
    CloseProfile();
  }
  // A guest profile's order (1, 2, 5) holds at most the wallet.
  ASSERT_TRUE(base::DeleteFile(path_));
  OpenProfile();
  SidebarService guest(prefs_.get(), {BuiltIn::kChatWidget, BuiltIn::kWallet, BuiltIn::kHistory});
  EXPECT_EQ(Describe(guest.items()), "W");
  // A fresh profile writes nothing until its first change.
  EXPECT_EQ(StoredJson(kSidebarItems), "unset");
  EXPECT_EQ(StoredJson(kSidebarHiddenBuiltInItems), "unset");
}

TEST_F(SidebarServiceTest, UsageMetricsFollowTheShowOptionAndTheRollout) {
  struct Step {
    const char* name;
    bool feature;
    bool param;
    int option;  // -1: the start of the service
    int enabled_sample;
    const char* a_samples;  // "SidebarEnabledA" buckets recorded by the step
    const char* b_samples;
  };
  const Step steps[] = {
      {"start, feature off, option 3", false, false, -1, kSidebarSuspendedMetricValue,
       "suspended", "suspended"},
      {"feature on: the first report is 0, even at start", true, false, -1,
       kSidebarSuspendedMetricValue, "0", ""},
      {"change to 0: only enabled", true, false, 0, 1, "", ""},
      {"change to 1", true, false, 1, 1, "1", ""},
      {"change to 3", true, false, 3, kSidebarSuspendedMetricValue, "2", ""},
      {"with the parameter the B histogram", true, true, 1, 1, "", "1"},
      {"a later start records only enabled", true, true, -1, 1, "", ""},
  };
  WriteFile(R"({"zelko":{"sidebar":{"sidebar_show_option":3}}})");
  OpenProfile();
  std::unique_ptr<SidebarUsageMetrics> metrics;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    base::test::ScopedFeatureList features;
    if (step.feature) {
      features.InitAndEnableFeatureWithParameters(
          features::kSidebarShowAlwaysOnStable,
          {{features::kOpenOneShotMirvelPanelParam, step.param ? "true" : "false"}});
    }
    base::HistogramTester histograms;
    if (step.option < 0) {
      metrics.reset();
      metrics = std::make_unique<SidebarUsageMetrics>(prefs_.get());
    } else {
      prefs_->SetInteger(kSidebarShowOption, step.option);
    }
    histograms.ExpectUniqueSample(kSidebarEnabledHistogramName, step.enabled_sample, 1);
    auto buckets = [&](const char* name) {
      std::string out;
      for (const auto& bucket : histograms.GetAllSamples(name)) {
        // The suspension marker lands in the overflow bucket.
        out += (out.empty() ? "" : ",") +
               (bucket.min >= 3 ? std::string("suspended") : std::to_string(bucket.min));
      }
      return out;
    };
    EXPECT_EQ(buckets(kSettingChangeSidebarEnabledAHistogramName), step.a_samples);
    EXPECT_EQ(buckets(kSettingChangeSidebarEnabledBHistogramName), step.b_samples);
  }
  metrics.reset();
}

}  // namespace
}  // namespace sidebar
