/*
 * Runs an omnibox action by handing a URL and a disposition to the callback in the execution
 * context. Both Execute() versions end in OpenURL(), which does the checks.
 */
#include "components/omnibox/browser/actions/omnibox_action.h"

#include <utility>

OmniboxAction::ExecutionContext::ExecutionContext(OmniboxClient& client, OpenUrlCallback open_url,
                                                  base::TimeTicks match_selection_timestamp,
                                                  WindowOpenDisposition disposition)
    : client(client),
      open_url(std::move(open_url)),
      match_selection_timestamp(match_selection_timestamp),
      disposition(disposition) {}

OmniboxAction::ExecutionContext::~ExecutionContext() = default;

OmniboxAction::OmniboxAction(LabelStrings strings, GURL url)
    : strings_(std::move(strings)), url_(std::move(url)) {}

OmniboxAction::~OmniboxAction() = default;

int OmniboxAction::GetID() const {
  return static_cast<int>(OmniboxActionId::kUnknown);
}

const gfx::VectorIcon* OmniboxAction::GetVectorIcon() const {
  return nullptr;
}

void OmniboxAction::Execute(ExecutionContext& context) const {
  OpenURL(context, url_);
}

void OmniboxAction::OpenURL(ExecutionContext& context, const GURL& url) const {
  // Does nothing without a callback, since calling an empty std::function throws, or when the URL
  // is invalid.
  if (context.open_url && url.is_valid()) {
    context.open_url(url, context.disposition);
  }
}

TabSwitchAction::TabSwitchAction(GURL url)
    : OmniboxAction(LabelStrings{u"Switch to this tab", u"Switch to this tab", u", currently open",
                                 u"Press Enter to switch to this tab"},
                    std::move(url)) {}

TabSwitchAction::~TabSwitchAction() = default;

int TabSwitchAction::GetID() const {
  // AutocompleteController looks for this id to avoid adding a second tab switch to a match.
  return static_cast<int>(OmniboxActionId::kTabSwitch);
}

void TabSwitchAction::Execute(ExecutionContext& context) const {
  // Overwrites the caller's context, so the new disposition is still there after Execute()
  // returns.
  context.disposition = WindowOpenDisposition::SWITCH_TO_TAB;
  OpenURL(context, url());
}
