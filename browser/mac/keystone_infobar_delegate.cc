/*
 * Decides at start-up whether to offer an update promotion, and runs the infobar that offers it.
 * ShowKeystonePromotionInfoBarIfNeeded() hands a waiter to CheckAndShowInfoBarForProfile(), which
 * parks it in a single static slot and either acts on the glue's latest status or observes the
 * next ones. The first status past registering is decisive: UpdateStatus() stops observing, shows
 * the infobar if promotion is needed, and posts a task that empties the slot. From then on the
 * infobar's delegate acts alone: accepting calls the glue, declining writes the preference that
 * the next check reads, and navigations may expire it.
 */
#include "browser/mac/keystone_infobar_delegate.h"

#include <utility>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"
#include "browser/mac/autoupdate_status.h"
#include "browser/mac/autoupdate_util.h"
#include "browser/mac/keystone_glue.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "redoze/browser/common/pref_names.h"
#include "redoze/browser/first_run/first_run.h"
#include "redoze/browser/profiles/profile.h"
#include "redoze/browser/ui/browser.h"
#include "redoze/browser/ui/browser_list.h"
#include "redoze/browser/ui/tab_strip_model.h"
#include "ui/base/resource/resource_bundle.h"

namespace zelko_update {
namespace {

// Resource ids for Localized(); each is used together with an English fallback.
constexpr int kMessageId = 12237;
constexpr int kOkLabelId = 12238;
constexpr int kCancelLabelId = 12239;

// The fallback is used both when no shared resource bundle exists and when the bundle has no text
// for the id, so the infobar never shows an empty label.
std::u16string Localized(int id, const char16_t* fallback) {
  std::u16string text = ui::ResourceBundle::HasSharedInstance()
                            ? ui::ResourceBundle::GetSharedInstance().GetLocalizedString(id)
                            : std::u16string();
  return text.empty() ? std::u16string(fallback) : text;
}

// Zero means no override: Show() then uses the 8 seconds of kNoExpiryPeriod.
base::TimeDelta g_no_expiry_period_for_testing;

// The one infobar object waiting for a status.
std::unique_ptr<KeystonePromotionInfoBar>& WaitingSlot() {
  // The holder is allocated once and never freed, so no destructor runs for it at process exit; a
  // waiter leaves only when the slot is reset or refilled.
  static std::unique_ptr<KeystonePromotionInfoBar>* slot =
      new std::unique_ptr<KeystonePromotionInfoBar>();
  return *slot;
}

}  // namespace

// static
void KeystonePromotionInfoBarDelegate::Show(infobars::ContentInfoBarManager* manager,
                                            PrefService* prefs) {
  // The constructor is private, so std::make_unique could not call it.
  auto delegate = std::unique_ptr<KeystonePromotionInfoBarDelegate>(
      new KeystonePromotionInfoBarDelegate(manager, prefs));
  KeystonePromotionInfoBarDelegate* raw = delegate.get();
  // Ownership has moved into the manager, so `raw` is touched only when the infobar was really
  // added.
  if (manager->AddInfoBar(std::move(delegate))) {
    // The timer is a member of the delegate and stops when the delegate is destroyed, so the
    // unretained pointer cannot be used after that.
    raw->expiry_timer_.Start(
        FROM_HERE,
        g_no_expiry_period_for_testing.is_zero() ? kNoExpiryPeriod
                                                 : g_no_expiry_period_for_testing,
        base::BindOnce([](KeystonePromotionInfoBarDelegate* self) { self->can_expire_ = true; },
                       base::Unretained(raw)));
  }
}

// static
void KeystonePromotionInfoBarDelegate::SetNoExpiryPeriodForTesting(base::TimeDelta period) {
  g_no_expiry_period_for_testing = period;
}

// The entry index is taken before the infobar is added and stays fixed; DidFinishNavigation()
// compares later navigations with it. `manager` must not be null, while `prefs` may be.
KeystonePromotionInfoBarDelegate::KeystonePromotionInfoBarDelegate(
    infobars::ContentInfoBarManager* manager, PrefService* prefs)
    : content::WebContentsObserver(manager->web_contents()),
      manager_(manager),
      prefs_(prefs),
      shown_entry_index_(manager->web_contents()->GetController().GetLastCommittedEntryIndex()) {}

KeystonePromotionInfoBarDelegate::~KeystonePromotionInfoBarDelegate() = default;

int KeystonePromotionInfoBarDelegate::GetIdentifier() const {
  return kKeystonePromotionInfoBarIdentifier;
}

std::u16string KeystonePromotionInfoBarDelegate::GetMessageText() const {
  return Localized(kMessageId, u"Set up automatic updates for all users of this computer.");
}

std::u16string KeystonePromotionInfoBarDelegate::GetButtonLabel(InfoBarButton button) const {
  return button == BUTTON_OK ? Localized(kOkLabelId, u"Set Up Automatic Updates")
                             : Localized(kCancelLabelId, u"Don't Ask Again");
}

// Returning true closes the infobar whether or not a promotion starts, for example when the user
// then refuses the administrator rights.
bool KeystonePromotionInfoBarDelegate::Accept() {
  if (KeystoneGlue* glue = KeystoneGlue::DefaultKeystoneGlue()) {
    glue->PromoteTicket();
  }
  return true;
}

bool KeystonePromotionInfoBarDelegate::Cancel() {
  // CheckAndShowInfoBarForProfile() reads this same preference, so later starts stop before
  // anything waits. Without preferences the infobar just closes and nothing is remembered.
  if (prefs_) {
    prefs_->SetBoolean(prefs::kShowUpdatePromotionInfoBar, false);
  }
  return true;
}

void KeystonePromotionInfoBarDelegate::DidFinishNavigation(content::NavigationHandle* navigation) {
  // Subframe loads, navigations that never committed and same-document jumps leave the page in
  // place, so they do not count.
  if (!can_expire_ || !navigation->IsInMainFrame() || !navigation->HasCommitted() ||
      navigation->IsSameDocument()) {
    return;
  }
  // Shown at entry 0, a link to a new page commits entry 1 and expires the infobar. A load that
  // replaces entry 0 keeps the index and is no reload, so the infobar stays.
  const int index = web_contents()->GetController().GetLastCommittedEntryIndex();
  const bool reload = navigation->GetReloadType() != content::ReloadType::NONE;
  // On the entry it was shown for only a reload expires it; another entry
  // is another page.
  if (index == shown_entry_index_ ? reload : true) {
    // Not from inside the tab's own notification: the manager destroys us.
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        FROM_HERE,
        base::BindOnce(&KeystonePromotionInfoBarDelegate::Expire, weak_factory_.GetWeakPtr()));
  }
}

// Two navigations can each post this task before the first one runs. Removal destroys the
// delegate, which invalidates the weak pointer, and the second task then does nothing.
void KeystonePromotionInfoBarDelegate::Expire() {
  manager_->RemoveInfoBar(this);
}

KeystonePromotionInfoBar::KeystonePromotionInfoBar() = default;

KeystonePromotionInfoBar::~KeystonePromotionInfoBar() {
  RemoveObserver();
}

// static
void KeystonePromotionInfoBar::CheckAndShowInfoBarForProfile(
    std::unique_ptr<KeystonePromotionInfoBar> infobar, Profile* profile) {
  // The null checks must come before the preference is read. On this and the next early return the
  // waiter is still owned by the parameter and dies with it.
  if (first_run::IsFirstRun() || !profile || !profile->GetPrefs() ||
      !profile->GetPrefs()->GetBoolean(prefs::kShowUpdatePromotionInfoBar) ||
      base::CommandLine::ForCurrentProcess()->HasSwitch(kNoDefaultBrowserCheckSwitch)) {
    return;
  }
  KeystoneGlue* glue = KeystoneGlue::DefaultKeystoneGlue();
  if (!glue || glue->IsOnReadOnlyFilesystem()) {
    return;
  }
  KeystonePromotionInfoBar* self = infobar.get();
  // Filling the slot destroys an earlier waiter, whose destructor removes its observer; `self` is
  // taken first because the move empties `infobar`.
  WaitingSlot() = std::move(infobar);
  // The glue may have finished registering before this call, and waiting for another status could
  // then take forever, so the recorded one is handled at once.
  if (glue->RecentStatus() > kAutoupdateRegistering) {
    self->UpdateStatus(*glue->recent_notification());
    return;
  }
  self->observer_ = mac::NotificationCenter::GetDefault()->AddObserver(
      kAutoupdateStatusNotification, nullptr,
      base::BindRepeating(&KeystonePromotionInfoBar::UpdateStatus, base::Unretained(self)));
}

// static
bool KeystonePromotionInfoBar::IsWaitingForTesting() {
  return WaitingSlot() != nullptr;
}

// static
void KeystonePromotionInfoBar::ResetForTesting() {
  WaitingSlot().reset();
}

void KeystonePromotionInfoBar::UpdateStatus(const mac::Notification& notification) {
  const int status = StatusOf(&notification);
  if (status == kAutoupdateNone || status == kAutoupdateRegistering) {
    return;
  }
  // Only the first decisive status counts; a later one must not add a second infobar.
  RemoveObserver();
  KeystoneGlue* glue = KeystoneGlue::DefaultKeystoneGlue();
  // A failed registration ends the wait without an offer, even if a ticket would need promoting.
  if (status != kAutoupdateRegisterFailed && glue && glue->NeedsPromotion()) {
    Browser* browser = BrowserList::GetInstance()->GetLastActive();
    content::WebContents* tab =
        browser ? browser->tab_strip_model()->GetActiveWebContents() : nullptr;
    infobars::ContentInfoBarManager* manager =
        tab ? infobars::ContentInfoBarManager::FromWebContents(tab) : nullptr;
    if (manager) {
      // The window is looked up only now and may differ from the one at start-up, so the
      // preferences come from this tab's own profile.
      Profile* profile = Profile::FromBrowserContext(tab->GetBrowserContext());
      KeystonePromotionInfoBarDelegate::Show(manager, profile ? profile->GetPrefs() : nullptr);
    }
  }
  // Done waiting: let the slot go (this object with it) once the centre has
  // finished telling its observers.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce([] { WaitingSlot().reset(); }));
}

void KeystonePromotionInfoBar::RemoveObserver() {
  // Zero means not observing, which makes a second call harmless: UpdateStatus() calls this first
  // and the destructor calls it again.
  if (observer_) {
    mac::NotificationCenter::GetDefault()->RemoveObserver(observer_);
    observer_ = 0;
  }
}

void ShowKeystonePromotionInfoBarIfNeeded() {
  Browser* browser = BrowserList::GetInstance()->GetLastActive();
  if (!browser || !browser->profile()) {
    return;
  }
  KeystonePromotionInfoBar::CheckAndShowInfoBarForProfile(
      std::make_unique<KeystonePromotionInfoBar>(), browser->profile());
}

}  // namespace zelko_update
