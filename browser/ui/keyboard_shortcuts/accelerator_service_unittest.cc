/*
 * Runs the service against an in-memory preference store, both by direct calls and through Mojo
 * pipes as the settings page does. The store belongs to the fixture and outlives each service, so
 * building a second service acts as a browser restart. Calls over a pipe arrive only when Flush
 * runs the pending tasks, so page calls are flushed before their effects are checked. Expectations
 * look at current(), at the stored lists and at the changes a RecordingListener has collected.
 */
#include "browser/ui/keyboard_shortcuts/accelerator_service.h"

#include <string>
#include <vector>

#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "base/values.h"
#include "browser/ui/keyboard_shortcuts/commands.mojom-commands_service-params.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "mojo/public/cpp/test_support/message_test_util.h"
#include "browser/ui/keyboard_shortcuts/accelerator_parsing.h"
#include "browser/ui/zelko_command_ids.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"
#include "redoze/browser/app/durezevi_command_ids.h"

namespace commands {
namespace {

// Dereferences without a check, so the text must be valid code form.
ui::Accelerator Parse(const char* text) {
  return *AcceleratorFromCodeString(text);
}

// The settings page's listening end.
class RecordingListener : public mojom::CommandsListener {
 public:
  mojo::PendingRemote<mojom::CommandsListener> Bind() {
    return receiver_.BindNewPipeAndPassRemote();
  }
  void OnCommandsChanged(mojom::CommandsChangePtr change) override {
    changes.push_back(std::move(change));
  }
  std::vector<mojom::CommandsChangePtr> changes;

 private:
  mojo::Receiver<mojom::CommandsListener> receiver_{this};
};

class AcceleratorServiceTest : public testing::Test {
 protected:
  void Flush() { base::RunLoop().RunUntilIdle(); }
  // Declared ahead of the preferences and built before any pipe, since Mojo bindings need a task
  // runner on the thread.
  base::test::TaskEnvironment task_environment_;
  AcceleratorServiceTest() {
    auto registry = base::MakeRefCounted<user_prefs::PrefRegistrySyncable>();
    RegisterAcceleratorPrefs(registry.get());
    prefs_ = std::make_unique<TestingPrefServiceSimple>(registry);
  }

  std::unique_ptr<AcceleratorService> Make(Accelerators defaults,
                                           std::set<ui::Accelerator> system = {}) {
    return std::make_unique<AcceleratorService>(prefs_.get(), std::move(defaults),
                                                std::move(system));
  }
  // Gives an empty result both for a missing key and for an empty list.
  std::vector<std::string> Stored(int id) const {
    std::vector<std::string> texts;
    const base::Value::List* list =
        prefs_->GetDict(kAcceleratorsPref).FindList(std::to_string(id));
    if (list) {
      for (const base::Value& v : *list) {
        texts.push_back(v.GetString());
      }
    }
    return texts;
  }

  std::unique_ptr<TestingPrefServiceSimple> prefs_;
};

TEST_F(AcceleratorServiceTest, FirstStartAssignsDefaultsTheLaterCommandWinningASharedOne) {
  auto service = Make({{IDC_NEW_TAB, {Parse("Command+KeyT")}},
                       {IDC_NEW_WINDOW, {Parse("Command+KeyN"), Parse("Command+KeyT")}}});
  // New window (34000) comes first in id order, so new tab (34014) takes
  // Command+T from it.
  EXPECT_EQ(std::vector<ui::Accelerator>{Parse("Command+KeyT")}, service->current().at(IDC_NEW_TAB));
  EXPECT_EQ((std::vector<std::string>{"Command+KeyN"}), Stored(IDC_NEW_WINDOW));
  // Every palette command has an entry.
  EXPECT_EQ(203u, service->current().size());
  // Written after the defaults were applied; the next start compares against it.
  EXPECT_TRUE(prefs_->GetDict(kDefaultAcceleratorsPref).FindList("34014"));
}

TEST_F(AcceleratorServiceTest, UserChangesSurviveAndDefaultChangesApply) {
  const Accelerators v1 = {{IDC_NEW_TAB, {Parse("Command+KeyT")}},
                           {IDC_CLOSE_TAB, {Parse("Command+KeyW")}}};
  // The temporary service is gone at the end of the statement, so only the preferences carry the
  // removal over.
  Make(v1)->RemoveAccelerator(IDC_NEW_TAB, "Command+KeyT");
  // Same defaults: the removed shortcut stays removed.
  EXPECT_TRUE(Make(v1)->current().at(IDC_NEW_TAB).empty());
  // The next version drops Command+W from close tab and gives it Command+F4.
  auto v2 = Make({{IDC_NEW_TAB, {Parse("Command+KeyT")}}, {IDC_CLOSE_TAB, {Parse("Command+F4")}}});
  // Command+T is in both the old and the new defaults, so it is not added again, whereas Command+W
  // counts as removed and Command+F4 as added.
  EXPECT_TRUE(v2->current().at(IDC_NEW_TAB).empty());
  EXPECT_EQ(std::vector<ui::Accelerator>{Parse("Command+F4")}, v2->current().at(IDC_CLOSE_TAB));
}

TEST_F(AcceleratorServiceTest, AssigningTakesTheShortcutFromItsHolderUnlessSystemManaged) {
  const ui::Accelerator quit = Parse("Command+KeyQ");
  auto service = Make({{IDC_NEW_TAB, {Parse("Command+KeyT")}}, {IDC_EXIT, {quit}}}, {quit});
  // The page's ends: its calls and the listener it passes.
  mojo::Remote<mojom::CommandsService> page;
  service->BindInterface(page.BindNewPipeAndPassReceiver());
  RecordingListener listener;
  page->AddListener(listener.Bind());
  Flush();
  // The snapshot that AddListener sends counts as the first change.
  ASSERT_EQ(1u, listener.changes.size());
  EXPECT_EQ(203u, listener.changes[0]->updated.size());
  EXPECT_TRUE(listener.changes[0]->removed.empty());

  page->AddAccelerator(IDC_CLOSE_TAB, "Command+KeyT");
  Flush();
  ASSERT_EQ(2u, listener.changes.size());
  // Both the new holder and the command that lost the shortcut are reported.
  EXPECT_EQ(2u, listener.changes[1]->updated.size());
  EXPECT_TRUE(listener.changes[1]->updated.at(IDC_NEW_TAB)->accelerators.empty());
  EXPECT_TRUE(listener.changes[1]->updated.at(IDC_NEW_TAB)->modified);
  // The page gets this display text next to the code form, in which the key is KeyT.
  EXPECT_EQ("Command+t", listener.changes[1]->updated.at(IDC_CLOSE_TAB)->accelerators[0]->keys);

  // A system-managed default stays with its command and is unmodifiable.
  page->AddAccelerator(IDC_CLOSE_WINDOW, "Command+KeyQ");
  Flush();
  EXPECT_EQ(std::vector<ui::Accelerator>{quit}, service->current().at(IDC_EXIT));
  // Both commands hold it now: Assign spares the system-managed default of IDC_EXIT but still
  // appends the shortcut to the command asked for.
  EXPECT_EQ(std::vector<ui::Accelerator>{quit}, service->current().at(IDC_CLOSE_WINDOW));
  // The flag follows the shortcut, not the command, so it is set here although this is no default
  // of IDC_CLOSE_WINDOW.
  EXPECT_TRUE(listener.changes.back()->updated.at(IDC_CLOSE_WINDOW)->accelerators[0]->unmodifiable);

  // Reset gives the default back and reports who lost it.
  page->ResetCommand(IDC_NEW_TAB);
  Flush();
  // Assign finds Command+T at IDC_CLOSE_TAB and returns that id too, which is how the loser gets
  // into the report.
  EXPECT_TRUE(listener.changes.back()->updated.contains(IDC_CLOSE_TAB));
  EXPECT_TRUE(service->current().at(IDC_CLOSE_TAB).empty());
  EXPECT_FALSE(listener.changes.back()->updated.at(IDC_NEW_TAB)->modified);
  page->ResetAll();
  Flush();
  // A full reset reports every palette command, changed or not.
  EXPECT_EQ(203u, listener.changes.back()->updated.size());

  std::string key;
  page->KeyNameForCode("Numpad0", base::BindOnce([](std::string* out, const std::string& name) {
                         *out = name;
                       }, &key));
  Flush();
  EXPECT_EQ("Num0", key);
}

TEST_F(AcceleratorServiceTest, PageMessagesWithUnknownOrdinalsAreRefused) {
  mojom::internal::CommandsService_ResetAll_Params params;
  std::vector<uint8_t> good = mojo::test::BuildMessageBytes(3, 0, params);
  EXPECT_TRUE(mojo::test::ValidateRequest<mojom::CommandsService>(good).accepted);
  std::vector<uint8_t> unknown = good;
  // Only the 32-bit word at byte 12 differs from the accepted message, so the refusal can come
  // from nothing else.
  mojo::test::PutU32(unknown, 12, 6);
  EXPECT_FALSE(mojo::test::ValidateRequest<mojom::CommandsService>(unknown).accepted);
}

TEST_F(AcceleratorServiceTest, ShortcutTextThatIsNotUtf8ChangesNothing) {
  auto service = Make({{IDC_NEW_TAB, {Parse("Command+KeyT")}}});
  RecordingListener listener;
  service->AddListener(listener.Bind());
  // The byte FF never occurs in UTF-8, and K is no hex digit, so the escape ends before KeyQ.
  service->AddAccelerator(IDC_NEW_TAB, "Command+\xFFKeyQ");
  // C3 opens a two-byte sequence whose second byte is missing.
  service->RemoveAccelerator(IDC_NEW_TAB, "\xC3");
  Flush();
  // Just the snapshot: neither call got as far as NotifyChanged.
  EXPECT_EQ(1u, listener.changes.size());
  EXPECT_EQ(std::vector<ui::Accelerator>{Parse("Command+KeyT")}, service->current().at(IDC_NEW_TAB));
  // Stored text that is not UTF-8 is skipped on reading.
  {
    base::Value::List list;
    list.Append("Command+\xFE");
    list.Append("Control+KeyB");
    base::Value::Dict dict;
    dict.Set("34015", std::move(list));
    dict.Set("12x", base::Value::List());
    dict.Set("99999", base::Value::List());
    // Replaces the whole dictionary, including the default the service stored, so only the entry
    // for 34015 can be read.
    prefs_->SetDict(kAcceleratorsPref, std::move(dict));
  }
  const Accelerators read = ReadAcceleratorPref(prefs_.get(), kAcceleratorsPref, GetKnownCommandSet());
  ASSERT_EQ(1u, read.size());
  EXPECT_EQ(std::vector<ui::Accelerator>{Parse("Control+KeyB")}, read.at(IDC_CLOSE_TAB));
  // Unknown commands are ignored.
  service->AddAccelerator(12345, "Command+KeyZ");
  // ParsePageAccelerator refuses the id before current_ is indexed, so no empty entry appears.
  EXPECT_FALSE(service->current().contains(12345));
}

TEST_F(AcceleratorServiceTest, PreferenceListsKeepEachTextOnceInAssignmentOrder) {
  AddCommandAcceleratorPref(prefs_.get(), IDC_NEW_TAB, Parse("Control+KeyA"));
  AddCommandAcceleratorPref(prefs_.get(), IDC_NEW_TAB, Parse("Alt+KeyB"));
  // The second Control+A removes the first and is appended, so it ends up behind Alt+B.
  AddCommandAcceleratorPref(prefs_.get(), IDC_NEW_TAB, Parse("Control+KeyA"));
  EXPECT_EQ((std::vector<std::string>{"Alt+KeyB", "Control+KeyA"}), Stored(IDC_NEW_TAB));
  // Removing from a command without an entry still creates its empty list.
  RemoveCommandAcceleratorPref(prefs_.get(), IDC_CLOSE_TAB, Parse("Control+KeyA"));
  EXPECT_TRUE(prefs_->GetDict(kAcceleratorsPref).FindList("34015"));
}

}  // namespace
}  // namespace commands
