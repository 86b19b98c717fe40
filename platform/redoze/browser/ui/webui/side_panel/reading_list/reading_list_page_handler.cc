/*
 * Carries the page's calls to the profile's reading list and the list's changes back to the page.
 * Calls that change the list send no reply of their own: the model's notification arrives in
 * ReadingListDidApplyChanges, which has the page fetch its entries again and recomputes the
 * button. The model may be null; then the lists are empty, changes do nothing and the button is
 * disabled.
 */
#include "redoze/browser/ui/webui/side_panel/reading_list/reading_list_page_handler.h"

#include <utility>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/reading_list/reading_list_model_factory.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"

using reading_list::mojom::CurrentPageActionButtonState;

// Binding the receiver first does no harm: calls are delivered from the message loop, so none
// arrives before model_ is set.
ReadingListPageHandler::ReadingListPageHandler(
    mojo::PendingReceiver<reading_list::mojom::PageHandler> receiver,
    mojo::PendingRemote<reading_list::mojom::Page> page, ReadingListUI* reading_list_ui,
    content::WebUI* web_ui)
    : receiver_(this, std::move(receiver)),
      page_(std::move(page)),
      reading_list_ui_(reading_list_ui),
      web_ui_(web_ui),
      model_(ReadingListModelFactory::GetForProfile(
          Profile::FromBrowserContext(web_ui->GetWebContents()->GetBrowserContext()))) {
  if (model_) {
    model_observation_.Observe(model_);
  }
}

// Destroying the members closes both pipes and ends the observation, so the model keeps no pointer
// to this handler.
ReadingListPageHandler::~ReadingListPageHandler() = default;

// Looked up afresh on each call, as the active window and tab change while the panel stays open.
// Callers must check for null.
content::WebContents* ReadingListPageHandler::GetActiveWebContents() const {
  Browser* browser = BrowserList::GetInstance()->GetLastActive();
  return browser ? browser->tab_strip_model()->GetActiveWebContents() : nullptr;
}

// The callback is run without a model too, since the page waits for the reply. Each list keeps the
// model's order: A unread, B read, C unread gives {A, C} and {B}.
void ReadingListPageHandler::GetReadLaterEntries(GetReadLaterEntriesCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<reading_list::mojom::ReadLaterEntryPtr> unread, read;
  if (model_) {
    for (const ReadingListModel::Entry& entry : model_->entries()) {
      (entry.read ? read : unread)
          .push_back(reading_list::mojom::ReadLaterEntry::New(entry.url.spec(), entry.title,
                                                              entry.read));
    }
  }
  std::move(callback).Run(std::move(unread), std::move(read));
}

void ReadingListPageHandler::OpenURL(const std::string& url, bool mark_as_read) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const GURL target(url);
  // Only the list's own entries, and only the kinds of page it keeps.
  const ReadingListModel::Entry* entry =
      model_ && target.is_valid() ? model_->GetEntryByURL(target) : nullptr;
  if (!entry || !ReadingListModel::IsUrlSupported(target)) {
    return;
  }
  // With no tab to load into, the entry must stay unread, so this return comes before the marking.
  content::WebContents* tab = GetActiveWebContents();
  if (!tab) {
    return;
  }
  tab->GetController().LoadURL(target);
  if (mark_as_read) {
    model_->SetReadStatusIfExists(target, true);
  }
}

void ReadingListPageHandler::AddCurrentTab() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  content::WebContents* tab = GetActiveWebContents();
  if (model_ && tab) {
    model_->AddOrReplaceEntry(tab->GetLastCommittedURL(), base::UTF16ToUTF8(tab->GetTitle()));
  }
}

// A page that is not in the list is left out of it; this call never adds one.
void ReadingListPageHandler::MarkCurrentTabAsRead() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  content::WebContents* tab = GetActiveWebContents();
  if (model_ && tab) {
    model_->SetReadStatusIfExists(tab->GetLastCommittedURL(), true);
  }
}

// Works in both directions: `read` false puts an entry back among the unread. An address that does
// not parse is dropped here.
void ReadingListPageHandler::UpdateReadStatus(const std::string& url, bool read) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const GURL target(url);
  if (model_ && target.is_valid()) {
    model_->SetReadStatusIfExists(target, read);
  }
}

void ReadingListPageHandler::RemoveEntry(const std::string& url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const GURL target(url);
  if (model_ && target.is_valid()) {
    model_->RemoveEntryByURL(target);
  }
}

// A supported page not in the list gives kAdd, an unread entry kMarkAsRead, and a read one
// kDisabled, as there is nothing left to do. With no model, no tab or an unsupported address the
// state stays kDisabled.
void ReadingListPageHandler::UpdateCurrentPageActionButton() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  content::WebContents* tab = GetActiveWebContents();
  CurrentPageActionButtonState state = CurrentPageActionButtonState::kDisabled;
  if (model_ && tab && ReadingListModel::IsUrlSupported(tab->GetLastCommittedURL())) {
    const ReadingListModel::Entry* entry = model_->GetEntryByURL(tab->GetLastCommittedURL());
    state = !entry ? CurrentPageActionButtonState::kAdd
            : entry->read ? CurrentPageActionButtonState::kDisabled
                          : CurrentPageActionButtonState::kMarkAsRead;
  }
  // An empty optional equals no state, so the first result is sent even when it is kDisabled;
  // after that only a change is.
  if (last_sent_button_state_ == state) {
    return;
  }
  last_sent_button_state_ = state;
  page_->CurrentPageActionButtonStateChanged(state);
}

// ItemsChanged() carries no entries: the page answers it with GetReadLaterEntries and so gets the
// list as it stands by then.
void ReadingListPageHandler::ReadingListDidApplyChanges(ReadingListModel* model) {
  page_->ItemsChanged();
  UpdateCurrentPageActionButton();
}
