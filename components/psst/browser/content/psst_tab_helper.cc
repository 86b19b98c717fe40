#include "components/psst/browser/content/psst_tab_helper.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "components/psst/browser/core/psst_features.h"
#include "components/psst/browser/core/psst_rule.h"
#include "components/psst/browser/core/psst_rule_registry.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"

namespace psst {

WEB_CONTENTS_USER_DATA_KEY_IMPL(PsstTabHelper);

// static
void PsstTabHelper::MaybeCreateForWebContents(content::WebContents* contents,
                                              PsstRuleRegistry* registry, int32_t world_id) {
  if (contents->GetBrowserContext()->IsOffTheRecord() ||
      !base::FeatureList::IsEnabled(features::kZelkoPsst) || !registry ||
      FromWebContents(contents)) {
    return;
  }
  CreateForWebContents(contents, registry, world_id);
}

PsstTabHelper::PsstTabHelper(content::WebContents* contents, PsstRuleRegistry* registry,
                             int32_t world_id)
    : content::WebContentsObserver(contents),
      content::WebContentsUserData<PsstTabHelper>(*contents),
      world_id_(world_id),
      registry_(registry->GetWeakPtr()) {}

PsstTabHelper::~PsstTabHelper() = default;

void PsstTabHelper::DidFinishNavigation(content::NavigationHandle* navigation_handle) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!navigation_handle->IsInPrimaryMainFrame() || !navigation_handle->HasCommitted() ||
      navigation_handle->IsSameDocument()) {
    return;
  }
  should_process_ =
      navigation_handle->GetRestoreType() == content::RestoreType::kNotRestored;
}

void PsstTabHelper::DocumentOnLoadCompletedInPrimaryMainFrame() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  if (!should_process_) {
    return;
  }
  should_process_ = false;
  if (!registry_) {
    return;
  }
  // 2.-3.
  registry_->CheckIfMatch(web_contents()->GetLastCommittedURL(),
                          base::BindOnce(&PsstTabHelper::OnMatch, weak_factory_.GetWeakPtr(),
                                         CurrentDocument()));
}

PsstTabHelper::DocumentId PsstTabHelper::CurrentDocument() const {
  const content::RenderFrameHost* frame = web_contents()->GetPrimaryMainFrame();
  return DocumentId{frame->GetProcessId(), frame->GetFrameTreeNodeId(),
                    frame->GetLastCommittedNavigationId()};
}

void PsstTabHelper::OnMatch(const DocumentId& document, const MatchedRule& rule) {
  InsertScriptInPage(document, rule.test_script,
                     base::BindOnce(&PsstTabHelper::OnTestScriptResult,
                                    weak_factory_.GetWeakPtr(), rule.policy_script, document));
}

void PsstTabHelper::OnTestScriptResult(const std::string& policy_script,
                                       const DocumentId& document, base::Value result) {
  // Only the boolean true: not "true", not 1.
  if (!result.is_bool() || !result.GetBool()) {
    return;
  }
  InsertScriptInPage(document, policy_script, base::DoNothing());
}

void PsstTabHelper::InsertScriptInPage(const DocumentId& document, const std::string& script,
                                       ScriptResultCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1. The page the script was meant for must still be the one shown: the
  // main frame keeps its host across pages here, so the committed
  // navigation tells the pages apart.
  if (!web_contents() || !(CurrentDocument() == document)) {
    VLOG(2) << "render_frame_host is invalid.";
    return;
  }
  content::RenderFrameHost* frame = web_contents()->GetPrimaryMainFrame();
  // 2. Bound to the current frame host; again when that changed or the
  // renderer side went away.
  if (!script_injector_.is_bound() || !script_injector_.is_connected() ||
      bound_process_id_ != document.process_id ||
      bound_frame_tree_node_id_ != document.frame_tree_node_id) {
    script_injector_.reset();
    frame->GetRemoteAssociatedInterface(script_injector_.BindNewPipeAndPassReceiver());
    bound_process_id_ = document.process_id;
    bound_frame_tree_node_id_ = document.frame_tree_node_id;
  }
  // 3. No user activation; a returned promise is waited for.
  script_injector_->RequestAsyncExecuteScript(world_id_, base::UTF8ToUTF16(script),
                                              /*user_activation=*/0, /*promise_option=*/0,
                                              std::move(callback));
}

}  // namespace psst
