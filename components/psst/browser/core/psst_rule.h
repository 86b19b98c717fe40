// One rule of "psst.json": the pages it applies to (https URL patterns to
// include and to exclude) and its two scripts, named by paths relative to
// the component's "scripts" directory. ParseRules reads the whole file; a
// rule it cannot use is dropped alone.
//
// Value type; any sequence.
#ifndef COMPONENTS_PSST_BROWSER_CORE_PSST_RULE_H_
#define COMPONENTS_PSST_BROWSER_CORE_PSST_RULE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "url/url_pattern_set.h"

class GURL;

namespace psst {

// What the tab helper gets for a page that a rule matches.
struct MatchedRule {
  std::string test_script;
  std::string policy_script;
  int version = 0;
};

class PsstRule {
 public:
  PsstRule();
  PsstRule(const PsstRule& other);
  PsstRule& operator=(const PsstRule& other);
  PsstRule(PsstRule&&) noexcept;
  PsstRule& operator=(PsstRule&&) noexcept;
  ~PsstRule();

  // The rules of `text` in file order, or none when `text` is empty, is not
  // JSON or is not a list. An element is dropped when it is not an object,
  // or when a key it has is of the wrong type: "include"/"exclude" not a
  // list of https patterns, "test_script"/"policy_script" not a string or
  // a path that is absolute or climbs out of the scripts directory
  // (".."), "version" not an integer.
  static std::optional<std::vector<PsstRule>> ParseRules(std::string_view text);

  // Whether a script path from the file names a file inside the scripts
  // directory.
  static bool IsSafeScriptPath(const base::FilePath& path);

  bool ShouldInsertScript(const GURL& url) const;

  const extensions::URLPatternSet& include_pattern_set() const { return include_patterns_; }
  const extensions::URLPatternSet& exclude_pattern_set() const { return exclude_patterns_; }
  const base::FilePath& policy_script_path() const { return policy_script_path_; }
  const base::FilePath& test_script_path() const { return test_script_path_; }
  int version() const { return version_; }

 private:
  extensions::URLPatternSet include_patterns_;
  extensions::URLPatternSet exclude_patterns_;
  base::FilePath policy_script_path_;
  base::FilePath test_script_path_;
  int version_ = 0;
};

}  // namespace psst

#endif  // COMPONENTS_PSST_BROWSER_CORE_PSST_RULE_H_
