/*
 * Checks that registered action names translate both ways, id to name and name to id, and that
 * unknown ones yield nothing.
 */
#include "browser/ui/actions/browser_action_id_names.h"

#include "gtest/gtest.h"
#include "ui/actions/action_id.h"

namespace {

TEST(BrowserActionIdNamesTest, ProductSidePanelActionsSitAmongThePlatformsOwn) {
  // The maps are static, so entries left by an earlier test in the process would otherwise mix in.
  actions::ActionIdMap::ResetMapsForTesting();
  RegisterBrowserActionIdNames();
  struct Case {
    int id;
    const char* name;
  } cases[] = {
      {357, "kActionSidePanelShowAboutThisSite"},
      {359, "kPlaylistSidePanelShowAssistant"},
      {360, "kChatUISidePanelShowAssistant"},
      {361, "kActionSidePanelShowBookmarks"},
      {373, "kActionSidePanelShowUserNote"},
      {374, "kActionHome"},
      {389, "kActionShowRedozeLabs"},
  };
  for (const Case& c : cases) {
    // value_or turns a missing entry into a failed comparison, so the remaining rows still run.
    EXPECT_EQ(c.name, actions::ActionIdMap::ActionIdToString(c.id).value_or("")) << c.id;
    EXPECT_EQ(c.id, actions::ActionIdMap::StringToActionId(c.name).value_or(-1)) << c.name;
  }
  EXPECT_FALSE(actions::ActionIdMap::ActionIdToString(390));
  EXPECT_FALSE(actions::ActionIdMap::StringToActionId("kActionNoSuchThing"));
  // Registering again changes nothing.
  RegisterBrowserActionIdNames();
  EXPECT_EQ("kActionHome", *actions::ActionIdMap::ActionIdToString(374));
}

}  // namespace
