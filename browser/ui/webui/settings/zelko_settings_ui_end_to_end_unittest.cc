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
#include "base/files/file_util.h"
#include "components/ipfs/ipfs_service.h"
#include "browser/ipfs/ipfs_service_factory.h"
#include "components/prefs/pref_service.h"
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

// A preference section shows the allow-listed preferences it names with a
// control each, and a change on the page is the profile's preference; a
// key the allow-list does not serve cannot be written from the page.
TEST_F(ZelkoSettingsUIEndToEndTest, APreferenceSectionReadsAndWritesThroughTheAllowList) {
  PrefService* prefs = profile_->GetPrefs();
  ASSERT_TRUE(prefs->GetBoolean("zelko.de_amp.enabled"));
  content::WebContents* page = Open(GURL("redoze://settings/shields"));
  ASSERT_TRUE(base::test::RunUntil([&] {
    const std::string shown = Eval(page, "document.body.getAttribute('data-prefs') || ''");
    return !shown.empty() && shown != "0";
  })) << Eval(page, "document.body.getAttribute('data-prefs') || ''");
  const std::string row = "document.querySelector('li[data-key=\"zelko.de_amp.enabled\"]')";
  EXPECT_EQ("BOOLEAN", Eval(page, row + ".getAttribute('data-type')"));
  EXPECT_EQ("true", Eval(page, "String(" + row + ".firstChild.checked)"));
  Eval(page, "(() => { const box = " + row + ".firstChild; box.checked = false; "
             "box.dispatchEvent(new Event('change')); return ''; })()");
  WaitFor(page, row + ".getAttribute('data-state') || ''", "done");
  EXPECT_FALSE(prefs->GetBoolean("zelko.de_amp.enabled"));
  // A value of the wrong type, and a key nobody lists, are refused.
  EXPECT_EQ("Incorrect type used for value of pref zelko.de_amp.enabled",
            Eval(page, "zelkoPrefs.set('zelko.de_amp.enabled', 1).then(() => 'set', e => e.message)"));
  EXPECT_EQ("Pref not found: zelko.ipfs.binary_path",
            Eval(page, "zelkoPrefs.set('zelko.ipfs.binary_path', '/bin/sh')"
                       ".then(() => 'set', e => e.message)"));
  EXPECT_FALSE(prefs->GetBoolean("zelko.de_amp.enabled"));

  // A number, in another section.
  content::WebContents* appearance = Open(GURL("redoze://settings/web3"));
  const std::string minutes =
      "document.querySelector('li[data-key=\"zelko.wallet.auto_lock_minutes\"]')";
  WaitFor(appearance, "String(!!" + minutes + ")", "true");
  EXPECT_EQ("NUMBER", Eval(appearance, minutes + ".getAttribute('data-type')"));
  Eval(appearance, "(() => { const box = " + minutes + ".firstChild; box.value = '17'; "
                   "box.dispatchEvent(new Event('change')); return ''; })()");
  WaitFor(appearance, minutes + ".getAttribute('data-state') || ''", "done");
  EXPECT_EQ(17, prefs->GetInteger("zelko.wallet.auto_lock_minutes"));
}

// The IPFS section calls the ipfs extension API functions its rows open to
// the settings page and draws their answers: the node's state without the
// node program, the resolve methods, the peer list's error, a peer added to
// the node's configuration file and removed again.
TEST_F(ZelkoSettingsUIEndToEndTest, TheIpfsSectionReadsAndEditsTheNodeThroughTheIpfsApi) {
  content::WebContents* page = Open(GURL("redoze://settings/ipfs"));
  WaitFor(page, "document.body.getAttribute('data-ipfs') || ''", "drawn");
  auto text = [&](const char* id) {
    return Eval(page, std::string("document.getElementById('") + id + "').textContent");
  };
  EXPECT_EQ("true", text("ipfs-enabled"));
  EXPECT_EQ("not installed", text("ipfs-executable"));
  EXPECT_EQ("not readable", text("ipfs-config"));
  EXPECT_EQ("Ask, Gateway, Local node, Disabled", text("ipfs-methods"));
  EXPECT_EQ("error: Could not obtain IPFS executable",
            Eval(page, "document.body.getAttribute('data-ipfs-peers')"));
  EXPECT_EQ("error: IPFS node is not launched",
            Eval(page, "document.body.getAttribute('data-ipfs-keys')"));
  // A peer goes into the node's configuration, as the page asked.
  ipfs::IpfsService* service = ipfs::IpfsServiceFactory::GetForContext(profile_.get());
  ASSERT_TRUE(service);
  const base::FilePath config = service->data_root().Append("config");
  ASSERT_TRUE(base::CreateDirectory(config.DirName()));
  ASSERT_TRUE(base::WriteFile(config, R"({"Identity": {"PeerID": "self"}})"));
  const std::string peer = "/ip4/1.2.3.4/tcp/4001/p2p/QmaCpDMGvV2BGHeYERUEnRQAwe3N8SzbUtfsmvsqQLuvuJ";
  EXPECT_EQ("true", Eval(page, "zelkoIpfs.addPeer('" + peer + "').then(String)"));
  std::string written;
  ASSERT_TRUE(base::ReadFileToString(config, &written));
  EXPECT_NE(std::string::npos, written.find("1.2.3.4")) << written;
  EXPECT_EQ("true", Eval(page,
                         "zelkoIpfs.removePeer('QmaCpDMGvV2BGHeYERUEnRQAwe3N8SzbUtfsmvsqQLuvuJ', "
                         "'/ip4/1.2.3.4/tcp/4001').then(String)"));
  ASSERT_TRUE(base::ReadFileToString(config, &written));
  EXPECT_EQ(std::string::npos, written.find("1.2.3.4")) << written;
  // What the rows keep for the companion extensions is not the page's.
  EXPECT_EQ("undefined", Eval(page, "typeof redoze.ipfs.setPublicGateway"));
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
