/*
 * Checks the notice against a table of starting prefs and user answers, then the two null
 * arguments. Each row sets the prefs, offers the notice, plays the answer through the infobar
 * manager and compares both prefs with the row's last two columns.
 */
#include "browser/metrics/p3a_notice_infobar_delegate.h"

#include "components/infobars/core/infobar_manager.h"
#include "components/p3a/p3a_service.h"
#include "components/prefs/pref_registry_simple.h"
#include "components/prefs/testing_pref_service.h"
#include "gtest/gtest.h"

namespace zelko_metrics {
namespace {

enum class Answer { kNone, kAccept, kTurnOff, kClose };

TEST(P3ANoticeInfoBarTest, ShownOnceWhileStatisticsAreOnAndEachAnswerIsKept) {
  // The first two fields are the prefs before the offer, and the last two are the same prefs after
  // the answer.
  struct Case {
    bool enabled;
    bool acknowledged;
    bool shown;
    Answer answer;
    bool enabled_after;
    bool acknowledged_after;
  } cases[] = {
      // Off, or told already: nothing shown, marked as told.
      {false, false, false, Answer::kNone, false, true},
      {true, true, false, Answer::kNone, true, true},
      // Shown and not yet answered: nothing changes.
      {true, false, true, Answer::kNone, true, false},
      {true, false, true, Answer::kAccept, true, true},
      {true, false, true, Answer::kClose, true, true},
      {true, false, true, Answer::kTurnOff, false, false},
  };
  for (const Case& c : cases) {
    TestingPrefServiceSimple local_state;
    // The defaults are those of a new installation in which the notice is due; the row's values
    // then replace them.
    local_state.registry()->RegisterBooleanPref(p3a::kP3AEnabled, true);
    local_state.registry()->RegisterBooleanPref(p3a::kP3ANoticeAcknowledged, false);
    local_state.SetBoolean(p3a::kP3AEnabled, c.enabled);
    local_state.SetBoolean(p3a::kP3ANoticeAcknowledged, c.acknowledged);
    // Declared after the prefs so that it is destroyed first: a notice left open by a kNone row
    // holds a pointer to them.
    infobars::InfoBarManager manager;
    MaybeShowP3ANoticeInfoBar(&manager, &local_state);
    ASSERT_EQ(c.shown ? 1u : 0u, manager.infobar_count());
    if (c.shown) {
      infobars::ConfirmInfoBarDelegate* notice = manager.infobar_at(0);
      EXPECT_EQ(500, notice->GetIdentifier());
      EXPECT_TRUE(notice->GetLinkURL().SchemeIs("https"));
      // Offered again in the same tab while it shows: still one.
      MaybeShowP3ANoticeInfoBar(&manager, &local_state);
      EXPECT_EQ(1u, manager.infobar_count());
      // Turning off changes only the enabled pref, so that row ends with the notice
      // unacknowledged; accepting and closing end alike.
      switch (c.answer) {
        case Answer::kNone:
          break;
        case Answer::kAccept:
          manager.PressButton(notice, infobars::ConfirmInfoBarDelegate::BUTTON_OK);
          break;
        case Answer::kTurnOff:
          manager.PressButton(notice, infobars::ConfirmInfoBarDelegate::BUTTON_CANCEL);
          break;
        case Answer::kClose:
          manager.Dismiss(notice);
          break;
      }
      // Both buttons close the bar because Accept and Cancel return true; without an answer it
      // stays.
      EXPECT_EQ(c.answer == Answer::kNone ? 1u : 0u, manager.infobar_count());
    }
    EXPECT_EQ(c.enabled_after, local_state.GetBoolean(p3a::kP3AEnabled));
    EXPECT_EQ(c.acknowledged_after, local_state.GetBoolean(p3a::kP3ANoticeAcknowledged));
  }
}

TEST(P3ANoticeInfoBarTest, NoManagerOrLocalStateShowsNothing) {
  TestingPrefServiceSimple local_state;
  local_state.registry()->RegisterBooleanPref(p3a::kP3AEnabled, true);
  local_state.registry()->RegisterBooleanPref(p3a::kP3ANoticeAcknowledged, false);
  // With no manager the notice was not shown, so it must not be marked as told either, or a later
  // offer would be lost.
  MaybeShowP3ANoticeInfoBar(nullptr, &local_state);
  EXPECT_FALSE(local_state.GetBoolean(p3a::kP3ANoticeAcknowledged));
  infobars::InfoBarManager manager;
  MaybeShowP3ANoticeInfoBar(&manager, nullptr);
  EXPECT_EQ(0u, manager.infobar_count());
}

}  // namespace
}  // namespace zelko_metrics
