/*
 * Builds the assistant's panel from a conversation stored on the tab, so closing and reopening the
 * panel finds the same turns. Return in the field runs SubmitQuestion(), which hands the text to
 * Ask(). Ask() stores the question with a fixed notice as its answer and tells its observers, and
 * the panel answers by scheduling a repaint. The child views keep no copy of the turns or title;
 * they read them from the conversation at paint time through weak pointers, since the tab may go
 * first. Registration only stores a callback, and the view is built when that callback runs.
 */
#include "browser/ui/views/side_panel/mirvel_chat_side_panel.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "browser/profiles/zelko_profile_util.h"
#include "browser/ui/color/zelko_color_id.h"
#include "browser/ui/views/side_panel/zelko_side_panel_coordinator.h"
#include "components/sidebar/browser/sidebar_strings.h"
#include "content/public/browser/web_contents.h"
#include "framework/resources/locale_message_ids.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/views/side_panel/side_panel_registry.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/events/event.h"
#include "ui/gfx/canvas.h"
#include "ui/views/controls/textfield.h"

namespace {

// Holds the card PageView paints: with 58 px the card spans y 8 to 54, around the 16 px host line
// at 12 and the 18 px title line at 28. Change those offsets together with this height.
constexpr int kPagePanelHeight = 58;
constexpr int kFieldHeight = 32;
constexpr int kTurnGap = 8;
constexpr int kTurnLineHeight = 18;

// The page the tab's conversation is about.
class PageView : public views::View {
 public:
  explicit PageView(base::WeakPtr<MirvelTabConversation> conversation)
      : conversation_(std::move(conversation)) {}
  void OnPaint(gfx::Canvas* canvas) override {
    if (!conversation_) {
      return;
    }
    canvas->FillRoundRect(gfx::Rect(12, 8, width() - 24, height() - 12), 8, 0xFFF1F3F5);
    const std::string host = conversation_->PageHost();
    canvas->DrawStringRect(
        host.empty()
            ? l10n_util::GetStringUTF16(IDS_CHAT_ABOUT_THIS_PAGE)
            : l10n_util::GetStringFUTF16(IDS_CHAT_ABOUT_THIS_PAGE_ON_HOST, base::UTF8ToUTF16(host)),
        gfx::FontList(), 0xFF868E96, gfx::Rect(24, 12, width() - 48, 16));
    canvas->DrawStringRect(conversation_->PageTitle(),
                           gfx::FontList().Derive(0, gfx::FontList::Weight::kSemibold),
                           GetColor(kColorSidebarPanelHeaderTitle, 0xFF1D1F25),
                           gfx::Rect(24, 28, width() - 48, 18));
  }

 private:
  const base::WeakPtr<MirvelTabConversation> conversation_;
};

// The turns so far, each as a bubble: the user's on the right.
class TurnsView : public views::View {
 public:
  explicit TurnsView(base::WeakPtr<MirvelTabConversation> conversation)
      : conversation_(std::move(conversation)) {}
  void OnPaint(gfx::Canvas* canvas) override {
    if (!conversation_) {
      return;
    }
    const gfx::FontList font;
    // A bubble takes three quarters of the width: at 320 px it is 240 wide with 220 for text, the
    // user's starting at x = 320 - 12 - 240 = 68 and replies at 12.
    const int bubble_width = std::max(0, width() * 3 / 4);
    // Newest at the bottom; older ones go off the top.
    int bottom = height() - kTurnGap;
    const auto& turns = conversation_->turns();
    // Walks from the newest turn upwards and stops once the next bubble would end at or above the
    // top edge, so the topmost one drawn may be partly cut off.
    for (auto it = turns.rbegin(); it != turns.rend() && bottom > 0; ++it) {
      const int text_width = std::max(1, bubble_width - 20);
      // The line count is an estimate from the text's width on a single line: 500 px of text in
      // 220 px gives 500 / 220 + 1 = 3 lines and a bubble of 3 * 18 + 12 = 66 px. The cap of 12
      // lines keeps one long turn from filling the whole view.
      const int lines =
          std::clamp(gfx::GetStringWidth(it->text, font) / text_width + 1, 1, 12);
      const int bubble_height = lines * kTurnLineHeight + 12;
      const int x = it->from_user ? width() - 12 - bubble_width : 12;
      const gfx::Rect bubble(x, bottom - bubble_height, bubble_width, bubble_height);
      canvas->FillRoundRect(bubble, 10, it->from_user ? 0xFF4C54D2 : 0xFFE9ECEF);
      canvas->DrawMultilineText(it->text, font, it->from_user ? 0xFFFFFFFF : 0xFF1D1F25,
                                gfx::Rect(x + 10, bubble.y() + 6, text_width, lines * kTurnLineHeight));
      bottom = bubble.y() - kTurnGap;
    }
    if (turns.empty()) {
      canvas->DrawMultilineText(l10n_util::GetStringUTF16(IDS_CHAT_EMPTY), font, 0xFF868E96,
                                gfx::Rect(16, 16, width() - 32, 40));
    }
  }

 private:
  const base::WeakPtr<MirvelTabConversation> conversation_;
};

// Return sends the question.
class QuestionField : public views::Textfield {
 public:
  explicit QuestionField(base::RepeatingClosure submit) : submit_(std::move(submit)) {
    SetPlaceholderText(l10n_util::GetStringUTF16(IDS_CHAT_QUESTION_PLACEHOLDER));
  }
  bool OnKeyPressed(const ui::KeyEvent& event) override {
    if (event.key_code() == ui::VKEY_RETURN) {
      // Returning true marks the key as handled, so the text field does not process Return as
      // well.
      submit_.Run();
      return true;
    }
    return views::Textfield::OnKeyPressed(event);
  }

 private:
  base::RepeatingClosure submit_;
};

void CloseTabsPanel(base::WeakPtr<content::WebContents> contents) {
  // The window is looked up when the close button is used, not when the panel is built, because a
  // tab can move to another window in between.
  Browser* browser = contents ? FindBrowserWithTab(contents.get()) : nullptr;
  if (ZelkoSidePanelCoordinator* coordinator = ZelkoSidePanelCoordinator::FromBrowser(browser)) {
    coordinator->Close();
  }
}

std::unique_ptr<views::View> CreateChatContent(base::WeakPtr<content::WebContents> contents) {
  // The entry goes with its tab, so the tab is there while it shows.
  if (!contents) {
    return nullptr;
  }
  return std::make_unique<MirvelChatSidePanelView>(contents.get(),
                                                   base::BindRepeating(&CloseTabsPanel, contents));
}

}  // namespace

MirvelTabConversation::MirvelTabConversation(content::WebContents* contents)
    : content::WebContentsUserData<MirvelTabConversation>(*contents) {}

MirvelTabConversation::~MirvelTabConversation() = default;

// Trimming comes before the length check, so surrounding blanks do not count towards the limit; a
// trimmed question of 2,500 characters keeps its first 2,000.
bool MirvelTabConversation::Ask(const std::u16string& question) {
  std::u16string text(base::TrimWhitespaceASCII(question, base::TRIM_ALL));
  if (text.empty()) {
    return false;
  }
  if (text.size() > kMaxQuestionLength) {
    text.resize(kMaxQuestionLength);
  }
  turns_.push_back({true, std::move(text)});
  turns_.push_back({false, l10n_util::GetStringUTF16(IDS_CHAT_UNREACHABLE_ANSWER)});
  // Turns are added in pairs and the limit is even, so trimming removes whole pairs: 102 turns
  // lose the oldest 2, and the list still starts with a question.
  if (turns_.size() > kMaxTurns) {
    turns_.erase(turns_.begin(), turns_.begin() + (turns_.size() - kMaxTurns));
  }
  // Observers hear of the change only after the trim, so they see the final list.
  for (Observer& observer : observers_) {
    observer.OnConversationChanged();
  }
  return true;
}

const GURL& MirvelTabConversation::PageURL() const {
  // A page still loading is the one the user looks at.
  const GURL& committed = GetWebContents().GetLastCommittedURL();
  // The visible address is used only while no valid one is committed. During a navigation away
  // from a loaded page, the conversation therefore stays about the loaded page.
  return committed.is_valid() ? committed : GetWebContents().GetVisibleURL();
}

std::u16string MirvelTabConversation::PageTitle() const {
  const std::u16string title = GetWebContents().GetTitle();
  return title.empty() ? base::UTF8ToUTF16(PageURL().spec()) : title;
}

std::string MirvelTabConversation::PageHost() const {
  return PageURL().host();
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(MirvelTabConversation);

MirvelChatSidePanelView::MirvelChatSidePanelView(content::WebContents* contents,
                                                 base::RepeatingClosure close_callback)
    : conversation_([contents] {
        // Creates the conversation only if the tab has none yet, so the lookup that follows cannot
        // return null and an earlier conversation is kept. This runs in the initializer list
        // because the child views below copy the weak pointer.
        MirvelTabConversation::CreateForWebContents(contents);
        return MirvelTabConversation::FromWebContents(contents)->GetWeakPtr();
      }()) {
  AddPanelHeader(sidebar::SidebarString(sidebar::kChatTitleMessage), std::move(close_callback));
  page_view_ = AddChildView(std::make_unique<PageView>(conversation_));
  turns_view_ = AddChildView(std::make_unique<TurnsView>(conversation_));
  // The unretained pointer relies on the field being a child of this view, which owns it and the
  // closure inside it.
  question_field_ = AddChildView(std::make_unique<QuestionField>(base::BindRepeating(
      &MirvelChatSidePanelView::SubmitQuestion, base::Unretained(this))));
  // The page shows once the panel lays it out.
  page_view_->SetVisible(false);
  StartObservingWebViewVisibilityChange(page_view_);
  // Paired with the removal in the destructor. The conversation holds a raw observer pointer and
  // normally outlives the panel's view.
  conversation_->AddObserver(this);
}

MirvelChatSidePanelView::~MirvelChatSidePanelView() {
  // If the tab went first, its conversation took the observer list with it and there is nothing to
  // leave.
  if (conversation_) {
    conversation_->RemoveObserver(this);
  }
}

void MirvelChatSidePanelView::SubmitQuestion() {
  // The field is cleared only when Ask() accepted the text, so a blank entry stays as typed.
  if (conversation_ && conversation_->Ask(question_field_->GetText())) {
    question_field_->SetText(u"");
  }
}

void MirvelChatSidePanelView::OnConversationChanged() {
  SchedulePaint();
  for (views::View* child : children()) {
    child->SchedulePaint();
  }
}

void MirvelChatSidePanelView::Layout() {
  const int top = LayoutPanelHeader();
  page_view_->SetBounds(0, top, width(), kPagePanelHeight);
  // The field sits 12 px above the bottom but never overlaps the page card. With a header of 48
  // and a height of 600 it lands at 556 and the turns get 450 px; at a height of 100 it lands at
  // 106 and the turns get none.
  const int field_y = std::max(top + kPagePanelHeight, height() - 12 - kFieldHeight);
  turns_view_->SetBounds(0, top + kPagePanelHeight, width(),
                                               std::max(0, field_y - top - kPagePanelHeight));
  question_field_->SetBounds(12, field_y, std::max(0, width() - 24), kFieldHeight);
  // Happens once, at the first layout with a real width; later layouts leave the visibility alone.
  if (!page_view_->GetVisible() && width() > 0) {
    page_view_->SetVisible(true);
  }
}

BEGIN_METADATA(MirvelChatSidePanelView, "browser/ui/views/side_panel/mirvel_chat_side_panel")

bool RegisterMirvelChatEntryForTab(content::WebContents* contents) {
  Profile* profile = Profile::FromBrowserContext(contents->GetBrowserContext());
  if (!profile || profile->IsOffTheRecord() || profile->IsGuestSession() ||
      zelko::IsTorProfile(profile)) {
    return false;
  }
  SidePanelRegistry* registry = SidePanelRegistry::GetOrCreateContextualRegistry(contents);
  // The callback holds a weak pointer because it is stored and may run much later;
  // CreateChatContent() returns null if the tab has gone by then.
  return registry->Register(std::make_unique<SidePanelEntry>(
      SidePanelEntryId::kChatUI, sidebar::SidebarString(sidebar::kChatTitleMessage),
      base::BindRepeating(&CreateChatContent, contents->GetWeakPtr())));
}
