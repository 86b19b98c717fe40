/*
 * Checks DOM storage at three levels: the local storage control, a single area, and the session
 * storage of a tab. The first two work on objects made directly, while the last goes through a
 * browser context and two tabs. The tests write with Put and read back with Get, whose result for
 * an absent key tests as false.
 */
#include <memory>

#include "base/files/file_path.h"
#include "base/test/task_environment.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/local_storage_control.h"
#include "content/public/browser/session_storage_namespace.h"
#include "content/public/browser/storage_partition.h"
#include "content/public/browser/web_contents.h"
#include "content/public/test/test_browser_context.h"
#include "gtest/gtest.h"

namespace content {
namespace {

const url::Origin kSite = url::Origin::Create(GURL("https://site.test/"));
const url::Origin kTracker = url::Origin::Create(GURL("https://tracker.test/"));

TEST(DomStorageTest, LocalStorageIsKeptPerStorageKeyAndDeletedByOriginOrTopLevelDomain) {
  base::test::TaskEnvironment task_environment;
  LocalStorageControl control;
  ASSERT_TRUE(control.BindStorageArea(StorageKey::CreateFirstParty(kTracker))->Put("k", "own"));
  ASSERT_TRUE(
      control.BindStorageArea(StorageKey::CreateEphemeral(kTracker, "site.test"))->Put("k", "a"));
  ASSERT_TRUE(
      control.BindStorageArea(StorageKey::CreateEphemeral(kTracker, "other.test"))->Put("k", "b"));
  // The same origin under another top-level site is another area.
  EXPECT_EQ("own", control.FindStorageArea(StorageKey::CreateFirstParty(kTracker))->Get("k"));
  EXPECT_EQ("a", control.FindStorageArea(StorageKey::CreateEphemeral(kTracker, "site.test"))
                     ->Get("k"));
  // The count is of areas: the one under site.test goes here, which leaves the tracker's
  // first-party area and the one under other.test for the 2 counted below.
  EXPECT_EQ(1u, control.DeleteEphemeralStorage("site.test"));
  EXPECT_FALSE(control.FindStorageArea(StorageKey::CreateEphemeral(kTracker, "site.test")));
  EXPECT_EQ(2u, control.DeleteStorageForOrigin(kTracker));
  EXPECT_EQ(0u, control.area_count());
}

TEST(DomStorageTest, AnAreaRefusesWritesPastItsLimitAndKeepsWhatItHad) {
  StorageArea area;
  ASSERT_TRUE(area.Put("a", std::string(StorageArea::kMaxBytesPerArea - 1, 'x')));
  // The first value alone leaves one byte under the limit, so two more cannot fit. Once it shrinks
  // to the five bytes of "small", the same write goes through.
  EXPECT_FALSE(area.Put("b", "yy"));
  EXPECT_FALSE(area.Get("b"));
  // Replacing a value counts only the difference.
  EXPECT_TRUE(area.Put("a", "small"));
  EXPECT_TRUE(area.Put("b", "yy"));
}

TEST(DomStorageTest, SessionStorageBelongsToItsTabAlone) {
  base::test::TaskEnvironment task_environment;
  // Declared before the tabs, so it is destroyed after them.
  TestBrowserContext context;
  auto first = WebContents::Create(WebContents::CreateParams(&context));
  auto second = WebContents::Create(WebContents::CreateParams(&context));
  ASSERT_TRUE(first->GetSessionStorageNamespace()->BindStorageArea(kSite)->Put("k", "1"));
  EXPECT_FALSE(second->GetSessionStorageNamespace()->BindStorageArea(kSite)->Get("k"));
  // A default-made origin is opaque and gets no area.
  EXPECT_EQ(nullptr, first->GetSessionStorageNamespace()->BindStorageArea(url::Origin()));
  // Nothing of it reaches the partition's local storage.
  EXPECT_EQ(0u, context.GetDefaultStoragePartition()->GetLocalStorageControl()->area_count());
}

}  // namespace
}  // namespace content
