// The PSST rules of the browser: loaded from "psst.json" of each ready
// version of the PSST component, and asked by the tab helpers for the rule
// of a page. File reads run on the thread pool; their replies come back to
// the registry's sequence bound to its weak pointers.
//
// Owned by the browser-process object; lives on the UI sequence.
#ifndef COMPONENTS_PSST_BROWSER_CORE_PSST_RULE_REGISTRY_H_
#define COMPONENTS_PSST_BROWSER_CORE_PSST_RULE_REGISTRY_H_

#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "components/psst/browser/core/psst_rule.h"

class GURL;

namespace psst {

class PsstRuleRegistry {
 public:
  // Files larger than these are not read (what was read so far is
  // dropped): a rule file and each script.
  static constexpr size_t kMaxRuleFileBytes = 1024 * 1024;
  static constexpr size_t kMaxScriptBytes = 1024 * 1024;

  using MatchCallback = base::OnceCallback<void(const MatchedRule&)>;

  PsstRuleRegistry();
  PsstRuleRegistry(const PsstRuleRegistry&) = delete;
  PsstRuleRegistry& operator=(const PsstRuleRegistry&) = delete;
  ~PsstRuleRegistry();

  // Reads "psst.json" of `install_dir` (a ready component version); a file
  // that parses replaces the rules, one that does not keeps them.
  void LoadRules(const base::FilePath& install_dir);

  // The first rule in file order that `url` matches (and that does not
  // exclude it) has its scripts read anew from the component and answered;
  // without a match `callback` is dropped unrun. Scripts that cannot be
  // read are answered as empty texts.
  void CheckIfMatch(const GURL& url, MatchCallback callback);

  const std::vector<PsstRule>& rules() const { return rules_; }
  const base::FilePath& component_path() const { return component_path_; }
  // Runs once the next rule-file read has been applied (tests).
  void SetOnRulesLoadedForTesting(base::OnceClosure closure) {
    on_rules_loaded_for_testing_ = std::move(closure);
  }

  base::WeakPtr<PsstRuleRegistry> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }

  // The whole file (at most `max_bytes`), or empty text when it cannot be
  // read or is larger. Blocking.
  static std::string ReadFile(const base::FilePath& path, size_t max_bytes);

 private:
  void OnLoadRules(const std::string& text);

  base::FilePath component_path_;
  std::vector<PsstRule> rules_;
  base::OnceClosure on_rules_loaded_for_testing_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<PsstRuleRegistry> weak_factory_{this};
};

}  // namespace psst

#endif  // COMPONENTS_PSST_BROWSER_CORE_PSST_RULE_REGISTRY_H_
