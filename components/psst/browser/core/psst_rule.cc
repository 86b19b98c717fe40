#include "components/psst/browser/core/psst_rule.h"

#include <utility>

#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/values.h"
#include "url/gurl.h"
#include "url/url_pattern.h"

namespace psst {
namespace {

// Pages of listed sites are https only; "*" as a scheme means https here.
constexpr int kValidSchemes = URLPattern::SCHEME_HTTPS;

bool ReadPatterns(const base::Value* value, extensions::URLPatternSet& out) {
  return !value || out.PopulateFromValue(*value, kValidSchemes, /*allow_file_access=*/false,
                                         nullptr);
}

bool ReadScriptPath(const base::Value* value, base::FilePath& out) {
  if (!value) {
    return true;
  }
  if (!value->is_string()) {
    return false;
  }
  out = base::FilePath(value->GetString());
  return PsstRule::IsSafeScriptPath(out);
}

bool ReadVersion(const base::Value* value, int& out) {
  if (!value) {
    return true;
  }
  if (!value->is_int()) {
    return false;
  }
  out = value->GetInt();
  return true;
}

}  // namespace

PsstRule::PsstRule() = default;
PsstRule::PsstRule(const PsstRule& other)
    : include_patterns_(other.include_patterns_.Clone()),
      exclude_patterns_(other.exclude_patterns_.Clone()),
      policy_script_path_(other.policy_script_path_),
      test_script_path_(other.test_script_path_),
      version_(other.version_) {}
PsstRule& PsstRule::operator=(const PsstRule& other) {
  if (this != &other) {
    include_patterns_ = other.include_patterns_.Clone();
    exclude_patterns_ = other.exclude_patterns_.Clone();
    policy_script_path_ = other.policy_script_path_;
    test_script_path_ = other.test_script_path_;
    version_ = other.version_;
  }
  return *this;
}
PsstRule::PsstRule(PsstRule&&) noexcept = default;
PsstRule& PsstRule::operator=(PsstRule&&) noexcept = default;
PsstRule::~PsstRule() = default;

// static
bool PsstRule::IsSafeScriptPath(const base::FilePath& path) {
  // The scripts directory joined with the path must stay inside it: no
  // absolute path (which a join would put in its place) and no "..".
  return !path.IsAbsolute() && !path.ReferencesParent();
}

// static
std::optional<std::vector<PsstRule>> PsstRule::ParseRules(std::string_view text) {
  // 1.
  if (text.empty()) {
    return std::nullopt;
  }
  // 2.
  std::optional<base::Value> root = base::JSONReader::Read(text);
  if (!root) {
    VLOG(1) << "PsstRule::ParseRules: invalid JSON";
    return std::nullopt;
  }
  // The format is a list; anything else is no rule file at all, and the
  // rules in force stay.
  if (!root->is_list()) {
    VLOG(1) << "PsstRule::ParseRules: invalid JSON";
    return std::nullopt;
  }
  // 3.
  std::vector<PsstRule> rules;
  for (const base::Value& item : root->GetList()) {
    PsstRule rule;
    const base::Value::Dict* dict = item.GetIfDict();
    if (!dict || !ReadPatterns(dict->Find("include"), rule.include_patterns_) ||
        !ReadPatterns(dict->Find("exclude"), rule.exclude_patterns_) ||
        !ReadScriptPath(dict->Find("test_script"), rule.test_script_path_) ||
        !ReadScriptPath(dict->Find("policy_script"), rule.policy_script_path_) ||
        !ReadVersion(dict->Find("version"), rule.version_)) {
      VLOG(1) << "PsstRule::ParseRules: invalid rule";
      continue;
    }
    rules.push_back(std::move(rule));
  }
  // 4.
  return rules;
}

bool PsstRule::ShouldInsertScript(const GURL& url) const {
  return !exclude_patterns_.MatchesURL(url) && include_patterns_.MatchesURL(url);
}

}  // namespace psst
