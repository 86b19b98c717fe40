// Runs PSST's scripts in a tab: after a page of a listed site has loaded in
// the tab's main frame, the rule's test script runs in an isolated world of
// that page, and its policy script after it when the test answers the
// boolean true. Each page is processed at most once; a page restored with
// its tab is not.
//
// A script is meant for one document: the main frame's host and the
// navigation it committed. When the tab has moved on by the time the
// rule's scripts have been read, nothing runs. The script-injector remote
// follows the current main frame: it is bound again when the frame host
// changed or the old connection went away.
//
// The tab's user data (regular profiles only); lives on the UI sequence.
#ifndef COMPONENTS_PSST_BROWSER_CONTENT_PSST_TAB_HELPER_H_
#define COMPONENTS_PSST_BROWSER_CONTENT_PSST_TAB_HELPER_H_

#include <cstdint>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/values.h"
#include "components/script_injector/common/mojom/script_injector.mojom.h"
#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace psst {

struct MatchedRule;
class PsstRuleRegistry;

class PsstTabHelper : public content::WebContentsObserver,
                      public content::WebContentsUserData<PsstTabHelper> {
 public:
  // The isolated world PSST's scripts run in (shared with cosmetic
  // filtering, which sets the world up).
  static constexpr int32_t kPsstWorldId = 4;

  // Attaches a helper unless the tab's profile is off the record, PSST is
  // off, the registry is missing or the tab has one already.
  static void MaybeCreateForWebContents(content::WebContents* contents,
                                        PsstRuleRegistry* registry, int32_t world_id);

  PsstTabHelper(const PsstTabHelper&) = delete;
  PsstTabHelper& operator=(const PsstTabHelper&) = delete;
  ~PsstTabHelper() override;

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation_handle) override;
  void DocumentOnLoadCompletedInPrimaryMainFrame() override;

 private:
  friend class content::WebContentsUserData<PsstTabHelper>;

  // The document a script is meant for.
  struct DocumentId {
    int process_id = 0;
    int frame_tree_node_id = 0;
    int64_t navigation_id = 0;
    friend bool operator==(const DocumentId&, const DocumentId&) = default;
  };
  using ScriptResultCallback = base::OnceCallback<void(base::Value)>;

  PsstTabHelper(content::WebContents* contents, PsstRuleRegistry* registry, int32_t world_id);

  DocumentId CurrentDocument() const;
  void OnMatch(const DocumentId& document, const MatchedRule& rule);
  void OnTestScriptResult(const std::string& policy_script, const DocumentId& document,
                          base::Value result);
  void InsertScriptInPage(const DocumentId& document, const std::string& script,
                          ScriptResultCallback callback);

  const int32_t world_id_;
  const base::WeakPtr<PsstRuleRegistry> registry_;
  bool should_process_ = false;
  mojo::Remote<script_injector::mojom::ScriptInjector> script_injector_;
  // The frame host the remote is bound to.
  int bound_process_id_ = 0;
  int bound_frame_tree_node_id_ = 0;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<PsstTabHelper> weak_factory_{this};

 public:
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace psst

#endif  // COMPONENTS_PSST_BROWSER_CONTENT_PSST_TAB_HELPER_H_
