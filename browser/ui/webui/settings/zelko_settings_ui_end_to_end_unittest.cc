// The settings page's keyboard-shortcuts section in a real window: its
// script lists the profile's commands through commands.mojom.CommandsService
// and edits them, and no other page is offered that interface.
#include <algorithm>
#include <memory>
#include <string>

#include "base/test/run_until.h"
#include "base/test/task_environment.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/test/run_script_in_page.h"
#include "browser/test/scoped_zelko_browser_process.h"
#include "browser/ui/keyboard_shortcuts/accelerator_parsing.h"
#include "browser/ui/keyboard_shortcuts/accelerator_service.h"
#include "browser/ui/webui/settings/zelko_settings_ui.h"
#include "content/public/browser/render_process_host.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "browser/ui/zelko_browser_embedder.h"
#include "gtest/gtest.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/browser_window.h"
#include "renderer/frame/render_thread.h"
#include "renderer/zelko_content_renderer_client.h"

namespace zelko {
namespace {

class ZelkoSettingsUIEndToEndTest : public testing::Test {
 protected:
  ZelkoSettingsUIEndToEndTest() {
    EnsureZelkoKeyedServiceFactoriesBuilt();
    EnsureTalvexKeyedServiceFactoriesBuilt();
    content::RegisterInProcessRenderers(&renderer_client_, script::ScriptBudget());
    profile_ = TestingProfile::Builder().Build();
    browser_ = Browser::Create(Browser::CreateParams(profile_.get(), true));
    browser_->window()->Show();
  }
  ~ZelkoSettingsUIEndToEndTest() override {
    BrowserList::GetInstance()->CloseAllBrowsersNow();
    task_environment_.RunUntilIdle();
    content::RenderProcessHost::RegisterRendererFactory({});
    profile_.reset();
    task_environment_.RunUntilIdle();
  }

  content::WebContents* Open(const GURL& url) {
    content::WebContents* tab = browser_->AddTabAt(url, -1, true);
    EXPECT_TRUE(base::test::RunUntil(
        [&] { return !tab->IsLoading() && tab->GetLastCommittedURL() == url; }));
    return tab;
  }

  static std::string Eval(content::WebContents* tab, const std::string& script) {
    return RunScriptInPageForString(tab, script);
  }

  // Runs until the page's script shows `expected` for `script`.
  std::string WaitFor(content::WebContents* tab, const std::string& script,
                      const std::string& expected) {
    std::string shown;
    EXPECT_TRUE(base::test::RunUntil([&] {
      shown = Eval(tab, script);
      return shown == expected;
    })) << shown;
    return shown;
  }

  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  ScopedZelkoBrowserProcess process_;
  ScopedBrowserEmbedder browser_embedder_{ZelkoBrowserEmbedder::GetInstance()};
  ZelkoContentRendererClient renderer_client_;
  std::unique_ptr<TestingProfile> profile_;
  Browser* browser_ = nullptr;
};

TEST_F(ZelkoSettingsUIEndToEndTest, TheShortcutsSectionListsAndEditsTheProfilesCommands) {
  commands::AcceleratorService* service =
      commands::AcceleratorService::GetForProfile(profile_.get());
  ASSERT_TRUE(service);
  content::WebContents* page = Open(GURL("redoze://settings/system/shortcuts"));
  ASSERT_TRUE(page->GetWebUI());
  EXPECT_TRUE(dynamic_cast<ZelkoSettingsUI*>(page->GetWebUI()->GetController()));
  // The listener's first snapshot: every command the service knows.
  const std::string count = std::to_string(service->current().size());
  WaitFor(page, "document.body.getAttribute('data-commands') || ''", count);

  const int command = service->current().begin()->first;
  const std::string id = std::to_string(command);
  const size_t before = service->current().at(command).size();
  EXPECT_EQ("undefined", Eval(page, "String(zelkoShortcuts.add(" + id + ", 'Control+Shift+KeyJ'))"));
  const std::optional<ui::Accelerator> parsed =
      commands::AcceleratorFromCodeString("Control+Shift+KeyJ");
  ASSERT_TRUE(parsed);
  const ui::Accelerator added = *parsed;
  ASSERT_TRUE(base::test::RunUntil([&] {
    const auto& now = service->current().at(command);
    return std::find(now.begin(), now.end(), added) != now.end();
  }));
  EXPECT_EQ(before + 1, service->current().at(command).size());
  // The change came back to the page, and it draws the command modified.
  WaitFor(page,
          "document.querySelector('li[data-id=\"" + id + "\"]').getAttribute('data-modified')",
          "true");
  // A reset from the page restores the defaults.
  Eval(page, "String(zelkoShortcuts.reset(" + id + "))");
  ASSERT_TRUE(base::test::RunUntil(
      [&] { return service->current().at(command).size() == before; }));
  WaitFor(page,
          "document.querySelector('li[data-id=\"" + id + "\"]').getAttribute('data-modified')",
          "false");
  EXPECT_EQ(commands::KeyNameForKeyCode(ui::VKEY_A),
            Eval(page, "zelkoShortcuts.keyNameForCode('KeyA')"));
}

TEST_F(ZelkoSettingsUIEndToEndTest, NoOtherPageIsOfferedTheShortcutsService) {
  content::WebContents* page = Open(GURL("redoze://history/"));
  ASSERT_TRUE(page->GetWebUI());
  EXPECT_EQ("refused",
            Eval(page,
                 "mojoBridge.getInterface('commands.mojom.CommandsService').keyNameForCode('KeyA')"
                 ".then(() => 'answered', () => 'refused')"));
}

}  // namespace
}  // namespace zelko
