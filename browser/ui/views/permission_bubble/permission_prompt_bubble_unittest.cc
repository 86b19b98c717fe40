// The permission prompt bubble with the product's controls: which controls
// each prompt gets, what the lifetime row writes into the requests, and the
// bubbles drawn for a person to look at.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/test/scoped_feature_list.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "browser/keyed_services/zelko_keyed_service_factories.h"
#include "browser/renderer_host/page_request_tab_helpers.h"
#include "browser/ui/views/permission_bubble/dont_ask_again_checkbox.h"
#include "browser/ui/views/permission_bubble/location_description_row.h"
#include "browser/ui/views/permission_bubble/permission_lifetime_combobox.h"
#include "browser/ui/views/permission_bubble/styled_label_with_links.h"
#include "browser/ui/views/permission_bubble/system_location_permission.h"
#include "browser/ui/views/permission_bubble/zelko_permission_prompt_controls.h"
#include "browser/zelko_features.h"
#include "components/permissions/permission_request.h"
#include "components/permissions/permission_request_manager.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "durezevi_src/redoze/browser/prefs/talvex_browser_prefs.h"
#include "gtest/gtest.h"
#include "redoze/browser/prefs/browser_prefs.h"
#include "redoze/browser/test/base/testing_profile.h"
#include "redoze/browser/ui/tab_helpers.h"
#include "redoze/browser/ui/views/permissions/permission_prompt_bubble_base_view.h"
#include "ui/events/event.h"
#include "ui/views/controls/button/label_button.h"
#include "ui/events/keycodes/keyboard_codes.h"

namespace {

using permissions::RequestType;

// Stands in for the system's location setting with a fixed answer, which a test sets before it
// shows a prompt.
class FixedSystemLocation : public SystemLocationPermission {
 public:
  // Answers before returning, so a bubble that asks while it is built has its answer without the
  // message loop being run.
  void IsLocationAccessAuthorized(base::OnceCallback<void(bool)> callback) override {
    std::move(callback).Run(allowed);
  }
  bool allowed = false;
};

// The children of `view` of class `T`, depth first.
template <typename T>
void FindAll(views::View* view, std::vector<T*>* found) {
  // The class must match exactly: a view of a class derived from `T` that has its own metadata is
  // passed over. The match is what makes the cast below valid.
  if (view->GetClassMetaData() == T::MetaData()) {
    found->push_back(static_cast<T*>(view));
  }
  // The search also goes on below a view that matched, so nested matches are found.
  for (views::View* child : view->children()) {
    FindAll(child, found);
  }
}
template <typename T>
T* FindOne(views::View* view) {
  std::vector<T*> found;
  FindAll(view, &found);
  // Null stands for none and for several alike. A test that must tell these apart counts with
  // FindAll instead.
  return found.size() == 1 ? found.front() : nullptr;
}

// Gives each test a tab with its request manager, and a bubble shown through Show(). The manager
// owns the requests and `widget_` the bubble; tests reach both through raw pointers, which they
// use only while the prompt is open.
class PermissionPromptBubbleTest : public testing::Test {
 protected:
  PermissionPromptBubbleTest() {
    // The keyed service factories have to exist before the profile is built, as a profile sets up
    // its services from the factories registered by then.
    zelko::EnsureZelkoKeyedServiceFactoriesBuilt();
    zelko::EnsureTalvexKeyedServiceFactoriesBuilt();
    // Clicks count at once after a bubble is shown. The test of the protection itself turns it
    // back on.
    views::DialogDelegateView::SetInputProtectionDisabledForTesting(true);
    // Installed by bare pointer, so the destructor takes it out again before the member goes.
    SystemLocationPermission::SetForTesting(&system_location_);
    profile_ = TestingProfile::Builder().Build();
    tab_ = content::WebContents::Create(content::WebContents::CreateParams(profile_.get()));
    TabHelpers::AttachTabHelpers(tab_.get());
    GeolocationAccuracyTabHelper::CreateForWebContents(tab_.get());
  }
  ~PermissionPromptBubbleTest() override {
    // The bubble goes first: its controls keep a pointer to the prompt's delegate, the request
    // manager that belongs to the tab.
    widget_.reset();
    tab_.reset();
    SystemLocationPermission::SetForTesting(nullptr);
    views::DialogDelegateView::SetInputProtectionDisabledForTesting(false);
  }

  permissions::PermissionRequestManager* prompts() {
    return permissions::PermissionRequestManager::FromWebContents(tab_.get());
  }
  // Queues requests of `types` for `origin` and shows their bubble.
  PermissionPromptBubbleBaseView* Show(std::vector<RequestType> types,
                                       const char* origin = "https://maps.test/") {
    // Drops the pointers to the previous prompt's requests, which the manager may have destroyed
    // by now.
    requests_.clear();
    for (RequestType type : types) {
      auto request = std::make_unique<permissions::PermissionRequest>(type, GURL(origin));
      // The pointer is noted before the request moves into the manager, so that a test can read
      // what the controls wrote into it.
      requests_.push_back(request.get());
      prompts()->AddRequest(std::move(request));
    }
    // Holds only if the manager put all the requests into one prompt and nothing was left from an
    // earlier one. Tests that show several bubbles therefore dismiss each prompt before the next
    // Show().
    EXPECT_EQ(prompts()->Requests().size(), types.size());
    auto bubble = std::make_unique<PermissionPromptBubbleOneOriginView>(
        nullptr, prompts()->GetWeakPtr(), nullptr);
    // Taken before the bubble moves into its widget. It can be used until `widget_` is reset or
    // the next Show() replaces it.
    PermissionPromptBubbleBaseView* raw = bubble.get();
    widget_ = views::BubbleDialogDelegateView::CreateBubble(std::move(bubble));
    widget_->Show();
    return raw;
  }
  // Draws the open bubble into a picture in the test output directory. A failed ASSERT here marks
  // the test as failed but leaves only this function; the calling test goes on.
  void WritePng(const char* name) {
    std::unique_ptr<gfx::Canvas> canvas = widget_->Paint();
    ASSERT_TRUE(canvas);
    const base::FilePath dir(TALVEX_TEST_OUTPUT_DIR);
    ASSERT_TRUE(base::CreateDirectory(dir));
    ASSERT_TRUE(canvas->WriteToPng(dir.AppendASCII(name)));
  }

  // With the mock clock, time passes only when a test moves it forward, so the protection interval
  // can be tested without waiting. It is the first member because the others need the environment
  // to be running.
  base::test::TaskEnvironment task_environment_{base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Declared before `profile_`, so it is in place when the profile is built and is destroyed after
  // it.
  ScopedBrowserPrefsEmbedder embedder_{TalvexBrowserPrefs::GetInstance()};
  FixedSystemLocation system_location_;
  std::unique_ptr<TestingProfile> profile_;
  std::unique_ptr<content::WebContents> tab_;
  // Not owned, and in the order of the types passed to Show().
  std::vector<permissions::PermissionRequest*> requests_;
  std::unique_ptr<views::Widget> widget_;
};

TEST_F(PermissionPromptBubbleTest, EachPromptGetsTheControlsItsRequestsCallFor) {
  struct Case {
    const char* what;
    std::vector<RequestType> types;
    bool lifetime_row;
    bool widevine_controls;
    // The footnote's text is compared only up to the length of this string.
    const char* footnote_start;  // null: no footnote
  } cases[] = {
      {"location", {RequestType::kGeolocation}, true, false, "You can change"},
      {"camera and microphone", {RequestType::kCameraStream, RequestType::kMicStream}, true,
       false, "You can change"},
      {"multiple downloads", {RequestType::kMultipleDownloads}, false, false, "You can change"},
      {"protocol handler", {RequestType::kRegisterProtocolHandler}, false, false,
       "You can change"},
      {"the product's Widevine question", {RequestType::kTalvexWidevine}, false, true,
       "Read more about Widevine"},
      {"the core Widevine question", {RequestType::kZelkoWidevine}, false, false,
       "Read more about Widevine"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PermissionPromptBubbleBaseView* bubble = Show(c.types);
    // Counted with FindAll rather than FindOne, so that a second row would fail the test instead
    // of looking like none.
    std::vector<PermissionLifetimeCombobox*> rows;
    FindAll(bubble, &rows);
    EXPECT_EQ(rows.size(), c.lifetime_row ? 1u : 0u);
    // The box belongs to kTalvexWidevine alone; kZelkoWidevine shares the footnote's opening words
    // but must not get the box.
    EXPECT_EQ(FindOne<DontAskAgainCheckbox>(bubble) != nullptr, c.widevine_controls);
    auto* footnote = static_cast<StyledLabelWithLinks*>(bubble->footnote());
    ASSERT_TRUE(footnote);
    EXPECT_TRUE(footnote->GetText().starts_with(base::UTF8ToUTF16(c.footnote_start)));
    // Both kinds of footnote, the general one and the Widevine one, carry two links.
    EXPECT_EQ(footnote->link_ranges().size(), 2u);
    // The row makes the bubble fit it, unsnapped.
    EXPECT_EQ(bubble->width_snapping(), !c.lifetime_row);
    if (c.lifetime_row) {
      // The row is the combobox's parent. Its preferred width is the least the bubble may have, or
      // the label and the list would be squeezed.
      EXPECT_GE(bubble->fixed_width(), rows.front()->parent()->GetPreferredSize().width());
    }
    // Empties the manager first, then closes the bubble, so that the next case's requests form a
    // prompt of their own.
    prompts()->Dismiss();
    widget_.reset();
  }
}

TEST_F(PermissionPromptBubbleTest, WithoutTheLifetimeFeatureAPromptHasNeitherRowNorFootnote) {
  // Takes effect after the fixture is built but before Show(), so the test passes only if the
  // feature is looked up when the bubble is made. The earlier state returns when this object goes
  // out of scope.
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(zelko::features::kPermissionLifetime);
  PermissionPromptBubbleBaseView* bubble = Show({RequestType::kNotifications});
  EXPECT_FALSE(FindOne<PermissionLifetimeCombobox>(bubble));
  EXPECT_FALSE(bubble->footnote());
  EXPECT_TRUE(bubble->width_snapping());
  // Without the row nothing widens the bubble, and it keeps its preferred width.
  EXPECT_EQ(bubble->fixed_width(), PermissionPromptBubbleBaseView::kPreferredBubbleWidth);
}

// Two requests share the prompt here, so a choice written only into the first one would be
// noticed.
TEST_F(PermissionPromptBubbleTest, TheChosenLifetimeGoesWithEveryRequestOfThePrompt) {
  PermissionPromptBubbleBaseView* bubble =
      Show({RequestType::kCameraStream, RequestType::kMicStream});
  PermissionLifetimeCombobox* combobox = FindOne<PermissionLifetimeCombobox>(bubble);
  ASSERT_TRUE(combobox);
  // Untouched, the first option's lifetime (until the site is closed).
  EXPECT_EQ(combobox->GetSelectedIndex(), size_t{0});
  // The lifetime is an optional: here it holds a value, zero, which is different from the empty
  // one that stands for "forever" below.
  for (permissions::PermissionRequest* request : requests_) {
    EXPECT_EQ(request->lifetime(), base::TimeDelta());
  }
  // The user picks "24 hours" with the keyboard, then "forever".
  combobox->RequestFocus();
  ui::KeyEvent down(ui::EventType::kKeyPressed, ui::VKEY_DOWN, 0, 0);
  // The widget passes keys to the focused view, which is why the combobox takes the focus first.
  // One press moves the selection from index 0 to index 1.
  widget_->OnKeyEvent(&down);
  EXPECT_EQ(combobox->GetSelectedText(), u"For 24 hours");
  for (permissions::PermissionRequest* request : requests_) {
    EXPECT_EQ(request->lifetime(), base::Hours(24));
  }
  EXPECT_EQ(combobox->GetAccessibleName(), u"Remember my decision");
  // Index 3 is "forever". It must replace the 24 hours already in the requests with an empty
  // lifetime, not leave them there.
  combobox->SelectByUser(3);
  for (permissions::PermissionRequest* request : requests_) {
    EXPECT_EQ(request->lifetime(), std::nullopt);
  }
}

TEST_F(PermissionPromptBubbleTest, AllowingRightAfterAChoiceAnswersThePrompt) {
  // Must come before Show(), since the protection counts from the moment the bubble is shown.
  views::DialogDelegateView::SetInputProtectionDisabledForTesting(false);
  PermissionPromptBubbleBaseView* bubble = Show({RequestType::kGeolocation});
  std::vector<views::MdTextButton*> buttons;
  FindAll(widget_->GetContentsView(), &buttons);
  views::MdTextButton* allow = nullptr;
  // All the buttons found have the same class, so the one wanted is told by its text.
  for (views::MdTextButton* button : buttons) {
    if (button->GetText() == u"Allow") {
      allow = button;
    }
  }
  ASSERT_TRUE(allow);
  const gfx::Point center = allow->GetBoundsInRootView().CenterPoint();
  // A click needs both halves, as a button acts on the release. The point is in the root view's
  // coordinates, which are those of the widget's mouse events.
  auto click = [&] {
    ui::MouseEvent press(ui::EventType::kMousePressed, center, ui::EF_LEFT_MOUSE_BUTTON);
    widget_->OnMouseEvent(&press);
    ui::MouseEvent release(ui::EventType::kMouseReleased, center, ui::EF_LEFT_MOUSE_BUTTON);
    widget_->OnMouseEvent(&release);
  };
  // Too soon after the bubble showed: ignored.
  click();
  // The prompt is still open, so the early click neither allowed nor dismissed it.
  EXPECT_TRUE(prompts()->IsRequestInProgress());
  // Once the protection is over, a choice in the list does not start it
  // again: the click right after it answers.
  task_environment_.FastForwardBy(views::DialogDelegateView::kInputProtectionInterval);
  // The mock clock stands still between this choice and the click. If the choice restarted the
  // protection, the click would be ignored and the outcome would not be kGranted.
  FindOne<PermissionLifetimeCombobox>(bubble)->SelectByUser(1);
  click();
  EXPECT_EQ(prompts()->last_outcome(),
            permissions::PermissionRequestManager::Outcome::kGranted);
}

TEST_F(PermissionPromptBubbleTest, TheWidevineBoxIsCopiedIntoTheRequest) {
  PermissionPromptBubbleBaseView* bubble = Show({RequestType::kTalvexWidevine});
  DontAskAgainCheckbox* box = FindOne<DontAskAgainCheckbox>(bubble);
  ASSERT_TRUE(box);
  EXPECT_FALSE(requests_.front()->dont_ask_again());
  const gfx::Point center = box->GetBoundsInRootView().CenterPoint();
  // The box starts unticked, so three clicks give ticked, unticked, ticked. The request must
  // follow each change, including the one back to false, and the box ends ticked for the picture.
  for (bool expected : {true, false, true}) {
    ui::MouseEvent press(ui::EventType::kMousePressed, center, ui::EF_LEFT_MOUSE_BUTTON);
    widget_->OnMouseEvent(&press);
    ui::MouseEvent release(ui::EventType::kMouseReleased, center, ui::EF_LEFT_MOUSE_BUTTON);
    widget_->OnMouseEvent(&release);
    EXPECT_EQ(requests_.front()->dont_ask_again(), expected);
  }
  // The explanation's width: the snapped bubble width less the margins.
  EXPECT_EQ(DontAskAgainCheckbox::ExplanationWidth(300, 40), 280);
  // The first argument is rounded up before the 40 is taken off: 300 becomes 320 and gives 280,
  // 460 becomes 512 and gives 472, 530 becomes 544 and gives 504.
  EXPECT_EQ(DontAskAgainCheckbox::ExplanationWidth(460, 40), 472);
  EXPECT_EQ(DontAskAgainCheckbox::ExplanationWidth(530, 40), 504);
  WritePng("permission_prompt_widevine.png");
}

TEST_F(PermissionPromptBubbleTest, TheFootnoteLinksToSiteSettingsAndTheHelpArticleFromItsSetting) {
  PermissionPromptBubbleBaseView* bubble = Show({RequestType::kNotifications});
  auto* footnote = static_cast<StyledLabelWithLinks*>(bubble->footnote());
  ASSERT_TRUE(footnote);
  // The order matters: target 0 goes with the first link, the settings page, and target 1 with the
  // help article.
  EXPECT_EQ(footnote->link_targets(),
            (std::vector<GURL>{GURL("redoze://settings/content"),
                               GURL("https://support.talvex.com/article/52-web-api-permissions"
                                    "?preview=a3c9e1f7b2d4085e6c1a9f3b")}));
  // A range is half open, so the link's length is its end less its start.
  const StyledLabelWithLinks::Range first = footnote->link_ranges()[0];
  EXPECT_EQ(footnote->GetText().substr(first.start, first.end - first.start), u"site settings");
  prompts()->Dismiss();
  widget_.reset();
  // The token and the host are settings of the profile.
  profile_->GetPrefs()->SetString(zelko::kHelpArticlePreviewPref, "other-token");
  // Both settings change while no bubble is open, and the next one must pick them up when it is
  // built. This address ends in a slash, and the expected target has just one slash before
  // "article".
  profile_->GetPrefs()->SetString(zelko::kHelpCenterPref, "https://help.example.test/");
  bubble = Show({RequestType::kNotifications});
  EXPECT_EQ(static_cast<StyledLabelWithLinks*>(bubble->footnote())->link_targets()[1],
            GURL("https://help.example.test/article/52-web-api-permissions?preview=other-token"));
}

TEST_F(PermissionPromptBubbleTest, ALocationPromptSaysHowTheSystemSettingBearsOnIt) {
  struct Case {
    const char* what;
    bool high_accuracy;
    bool allowed;
    // How many stretches the message emphasizes, which is how the test tells the messages apart.
    // Only a precise request with the system setting off has three. The last two cases expect the
    // same, as the system setting makes no difference to a request that is not precise.
    size_t emphasized;
  } cases[] = {
      {"precise, system off", true, false, 3},
      {"precise, system on", true, true, 1},
      {"not precise", false, true, 1},
      {"not precise, system off", false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both inputs are set before Show(), because the row is made along with the bubble and is not
    // expected to follow later changes.
    GeolocationAccuracyTabHelper::FromWebContents(tab_.get())
        ->SetHighAccuracyRequested(c.high_accuracy);
    system_location_.allowed = c.allowed;
    PermissionPromptBubbleBaseView* bubble = Show({RequestType::kGeolocation});
    // Last in the contents: the row (icon, text with its link).
    std::vector<StyledLabelWithLinks*> labels;
    // Only the last child is searched: the footnote is of the same class and would be counted too
    // if the search covered more.
    FindAll(bubble->children().back(), &labels);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->RangesOf(StyledLabelWithLinks::Style::kEmphasized).size(), c.emphasized);
    EXPECT_EQ(labels[0]->RangesOf(StyledLabelWithLinks::Style::kLink).size(), 1u);
    EXPECT_EQ(labels[0]->link_targets(),
              std::vector<GURL>{zelko::LocationServicesHelpURL()});
    if (c.high_accuracy && !c.allowed) {
      WritePng("permission_prompt_location_precise.png");
    }
    prompts()->Dismiss();
    widget_.reset();
  }
  // Another kind of prompt has no such row.
  PermissionPromptBubbleBaseView* bubble = Show({RequestType::kNotifications});
  std::vector<StyledLabelWithLinks*> labels;
  // This prompt does have a footnote of the same class, so an empty result also shows that the
  // footnote is not the last of the contents.
  FindAll(bubble->children().back(), &labels);
  EXPECT_TRUE(labels.empty());
}

TEST_F(PermissionPromptBubbleTest, MarkersAreTakenOutAndTheirPlacesKept) {
  // The places are offsets in the text without markers, not in the message. "b" lies from 2 to 3
  // and "d" from 6 to 7, whereas in the message the markers start at 2, 5, 10 and 13. Taken in
  // pairs they give the stretches between them.
  const zelko::MarkedText marked = zelko::RemoveMarkers(u"a $1b$1 c $1d$1");
  EXPECT_EQ(marked.text, u"a b c d");
  EXPECT_EQ(marked.markers, (std::vector<size_t>{2, 3, 6, 7}));
}

TEST_F(PermissionPromptBubbleTest, TheLocationPromptAndAWalletPromptAreDrawn) {
  system_location_.allowed = true;
  PermissionPromptBubbleBaseView* bubble = Show({RequestType::kGeolocation});
  // Index 1 is "For 24 hours", so the picture shows a choice other than the first.
  FindOne<PermissionLifetimeCombobox>(bubble)->SelectByUser(1);
  WritePng("permission_prompt_location_lifetime.png");
  // The bubble is at least as wide as the lifetime row and its margins.
  const views::View* row = FindOne<PermissionLifetimeCombobox>(bubble)->parent();
  // Checks the window itself, so the margins on both sides have to fit beside the row's preferred
  // width.
  EXPECT_GE(widget_->GetWindowBoundsInScreen().width(),
            row->GetPreferredSize().width() + bubble->margins().left() + bubble->margins().right());
  prompts()->Dismiss();
  widget_.reset();

  bubble = Show({RequestType::kZelkoEthereum},
                "https://dapp.test0x1111111111111111111111111111111111111111/");
  // The title names the site, not the account's origin.
  EXPECT_EQ(bubble->GetTitle(), u"dapp.test wants to");
  WritePng("permission_prompt_wallet.png");
}

}  // namespace
