#include "components/psst/browser/core/psst_rule_registry.h"

#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task/thread_pool.h"
#include "url/gurl.h"

namespace psst {
namespace {

constexpr char kRuleFileName[] = "psst.json";
constexpr char kScriptsDir[] = "scripts";

// On the thread pool. The paths were checked when the rule was parsed; a
// path is checked again here, since nothing outside the scripts directory
// is ever read.
MatchedRule ReadScripts(const base::FilePath& component_path,
                        const base::FilePath& test_script_path,
                        const base::FilePath& policy_script_path, int version) {
  const base::FilePath scripts = component_path.Append(kScriptsDir);
  auto read = [&scripts](const base::FilePath& path) {
    if (path.empty() || !PsstRule::IsSafeScriptPath(path)) {
      return std::string();
    }
    return PsstRuleRegistry::ReadFile(scripts.Append(path), PsstRuleRegistry::kMaxScriptBytes);
  };
  MatchedRule matched;
  matched.test_script = read(test_script_path);
  matched.policy_script = read(policy_script_path);
  matched.version = version;
  return matched;
}

}  // namespace

PsstRuleRegistry::PsstRuleRegistry() = default;

PsstRuleRegistry::~PsstRuleRegistry() = default;

// static
std::string PsstRuleRegistry::ReadFile(const base::FilePath& path, size_t max_bytes) {
  std::string text;
  if (!base::ReadFileToStringWithMaxSize(path, &text, max_bytes) || text.empty()) {
    VLOG(2) << "ReadFile: cannot read file " << path.value();
    return std::string();
  }
  return text;
}

void PsstRuleRegistry::LoadRules(const base::FilePath& install_dir) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.
  if (install_dir != component_path_) {
    component_path_ = install_dir;
  }
  // 2.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()},
      base::BindOnce(&PsstRuleRegistry::ReadFile, install_dir.Append(kRuleFileName),
                     kMaxRuleFileBytes),
      base::BindOnce(&PsstRuleRegistry::OnLoadRules, weak_factory_.GetWeakPtr()));
}

void PsstRuleRegistry::OnLoadRules(const std::string& text) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (std::optional<std::vector<PsstRule>> rules = PsstRule::ParseRules(text)) {
    rules_ = std::move(*rules);
  }
  if (on_rules_loaded_for_testing_) {
    std::move(on_rules_loaded_for_testing_).Run();
  }
}

void PsstRuleRegistry::CheckIfMatch(const GURL& url, MatchCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // 1.-2.
  for (const PsstRule& rule : rules_) {
    if (!rule.ShouldInsertScript(url)) {
      continue;
    }
    // 3.-4. Copies: a reload of the rules meanwhile does not touch the read.
    base::ThreadPool::PostTaskAndReplyWithResult(
        FROM_HERE, {base::MayBlock()},
        base::BindOnce(&ReadScripts, component_path_, rule.test_script_path(),
                       rule.policy_script_path(), rule.version()),
        std::move(callback));
    return;
  }
}

}  // namespace psst
