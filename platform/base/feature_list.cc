/*
 * Decides whether a named feature is on, using overrides parsed from enable and disable strings or
 * registered by code, and otherwise the feature's own default. Each string is split at commas, and
 * each entry yields a name with an optional trial, group and parameters; the first override stored
 * for a name stays. Static lookups go through one process-wide list held in an atomic pointer. The
 * methods take no lock around overrides_, so a list should be filled before SetInstance publishes
 * it.
 */
#include "base/feature_list.h"

#include <algorithm>

#include "base/logging.h"
#include "base/metrics/field_trial.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"

namespace base {
namespace {

// One entry of a flag string, split into its parts.
struct ParsedEntry {
  // The views point into the string being parsed and must not outlive it. Only params owns its
  // text, since unescaping creates new strings.
  std::string_view feature_name;
  bool use_default = false;
  std::string_view trial_name;
  std::string_view group_name;
  FieldTrialParams params;
};

// Decodes %XX escapes; a '%' not followed by two hex digits stays as is.
std::string UnescapeParam(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The length test keeps both digit reads in range. "%2C" becomes a comma, which could not be
    // written directly because entries are split at commas first; a trailing "%2" is copied as it
    // is.
    if (text[i] == '%' && i + 2 < text.size() && IsHexDigit(text[i + 1]) &&
        IsHexDigit(text[i + 2])) {
      result.push_back(static_cast<char>(HexDigitToInt(text[i + 1]) * 16 +
                                         HexDigitToInt(text[i + 2])));
      i += 2;
    } else {
      result.push_back(text[i]);
    }
  }
  return result;
}

// Names are ASCII without the separators of the flag syntax or white space.
bool IsValidName(std::string_view name) {
  if (name.empty() || !IsStringASCII(name)) return false;
  for (char c : name) {
    // '.' is allowed here, so feature and group names may contain it.
    if (c == ',' || c == '<' || c == '*' || c == ':' || c == '/' ||
        IsAsciiWhitespace(c) || static_cast<unsigned char>(c) < 0x20) {
      return false;
    }
  }
  return true;
}

// A trial or group name made from a feature name. Trial names hold no
// '.', which separates them from the group in "Feature<Trial.Group".
std::string SyntheticName(std::string_view prefix,
                          std::string_view feature_name) {
  std::string name = std::string(prefix) + std::string(feature_name);
  std::replace(name.begin(), name.end(), '.', '_');
  return name;
}

// Parses [*]Feature[<Trial[.Group]][:key/value/...]. Any malformed part rejects the whole entry,
// so the caller never stores half of one.
std::optional<ParsedEntry> ParseEntry(std::string_view entry) {
  ParsedEntry parsed;
  if (StartsWith(entry, "*")) {
    parsed.use_default = true;
    entry.remove_prefix(1);
  }
  // The parameters are cut off before '<' and '.' are searched for, so those characters may appear
  // in a parameter value. "F<T.G:k/1.5" gives the trial "T", the group "G" and k = "1.5".
  size_t colon = entry.find(':');
  std::string_view params;
  bool has_params = colon != std::string_view::npos;
  if (has_params) {
    params = entry.substr(colon + 1);
    entry = entry.substr(0, colon);
  }
  size_t angle = entry.find('<');
  if (angle != std::string_view::npos) {
    std::string_view trial = entry.substr(angle + 1);
    entry = entry.substr(0, angle);
    // The first dot separates the two names, so "T.G.1" is trial "T" in group "G.1". An empty
    // group, as in "F<T.", is rejected by the name check.
    size_t dot = trial.find('.');
    if (dot != std::string_view::npos) {
      parsed.group_name = trial.substr(dot + 1);
      trial = trial.substr(0, dot);
      if (!IsValidName(parsed.group_name)) return std::nullopt;
    }
    if (!IsValidName(trial)) return std::nullopt;
    parsed.trial_name = trial;
  }
  if (!IsValidName(entry)) return std::nullopt;
  parsed.feature_name = entry;
  if (has_params) {
    std::vector<std::string_view> parts =
        SplitStringPiece(params, "/", KEEP_WHITESPACE, SPLIT_WANT_ALL);
    // Keys and values must pair up. "a/1/b/" has four parts and gives b an empty value, while
    // "a/1/b" has three and is rejected.
    if (parts.empty() || parts.size() % 2 != 0) return std::nullopt;
    for (size_t i = 0; i < parts.size(); i += 2) {
      std::string key = UnescapeParam(parts[i]);
      if (key.empty()) return std::nullopt;
      // When a key is repeated, its last value stays, unlike repeated features, where the first
      // wins.
      parsed.params[key] = UnescapeParam(parts[i + 1]);
    }
  }
  return parsed;
}

}  // namespace

std::atomic<FeatureList*> FeatureList::instance_{nullptr};

FeatureList::FeatureList() = default;
FeatureList::~FeatureList() = default;

std::vector<std::string_view> FeatureList::SplitFeatureListString(
    std::string_view input) {
  return SplitStringPiece(input, ",", TRIM_WHITESPACE, SPLIT_WANT_NONEMPTY);
}

// A false result means some entry had a problem; the usable entries of both lists are registered
// all the same.
bool FeatureList::InitFromCommandLine(std::string_view enable_features,
                                      std::string_view disable_features) {
  // Disabling goes first: the first override of a feature wins, so a
  // feature in both lists ends up disabled.
  bool ok = RegisterOverridesFromCommandLine(disable_features,
                                             OVERRIDE_DISABLE_FEATURE);
  ok &= RegisterOverridesFromCommandLine(enable_features,
                                         OVERRIDE_ENABLE_FEATURE);
  return ok;
}

// Adds one list's entries to overrides_, finding or creating the trials they name. Problems are
// logged and make the result false, but later entries are still handled.
bool FeatureList::RegisterOverridesFromCommandLine(std::string_view features,
                                                   OverrideState state) {
  bool all_valid = true;
  for (std::string_view entry : SplitFeatureListString(features)) {
    std::optional<ParsedEntry> parsed = ParseEntry(entry);
    if (!parsed) {
      LOG(WARNING) << "ignoring malformed feature entry \"" << entry << "\"";
      all_valid = false;
      continue;
    }
    // A skipped duplicate does not count as an error, and its trial and parameters are ignored
    // too. A "*" entry is stored like the others, so it also blocks later overrides of that name.
    if (overrides_.count(parsed->feature_name)) continue;  // First wins.

    FieldTrial* trial = nullptr;
    const bool enabling = state == OVERRIDE_ENABLE_FEATURE;
    std::string trial_name(parsed->trial_name);
    std::string group_name(parsed->group_name);
    // Parameters only make sense with a trial: make one up when the entry
    // names none.
    if (enabling && !parsed->params.empty() && trial_name.empty()) {
      // For example, "My.Feature:k/v" in the enable list gets the trial "StudyMy_Feature" and,
      // further down, the group "GroupMy_Feature". Parameters in the disable list create no trial.
      trial_name = SyntheticName("Study", parsed->feature_name);
    }
    if (!trial_name.empty()) {
      trial = FieldTrialList::Find(trial_name);
      // An entry that names no group accepts an existing trial in whatever group it has. Creation
      // is tried only when the trial is absent or its group differs from the one requested.
      if (!trial || (!group_name.empty() && trial->group_name() != group_name)) {
        if (group_name.empty()) {
          group_name = SyntheticName("Group", parsed->feature_name);
        }
        trial = FieldTrialList::CreateFieldTrial(trial_name, group_name);
      }
      if (!trial) {
        LOG(WARNING) << "feature " << parsed->feature_name << ": trial "
                     << trial_name << " is already in another group";
        // The feature's own override is still stored below, with a null trial, so it is switched
        // even though the trial could not be used.
        all_valid = false;
      } else if (enabling && !parsed->params.empty() &&
                 !FieldTrialList::AssociateParams(
                     trial->trial_name(), trial->group_name(),
                     parsed->params)) {
        LOG(WARNING) << "feature " << parsed->feature_name << ": trial "
                     << trial_name << " already has parameters";
        all_valid = false;
      }
    }
    OverrideState entry_state =
        parsed->use_default ? OVERRIDE_USE_DEFAULT : state;
    // The final true marks the entry as coming from the command line; RegisterOverride stores
    // false there.
    overrides_.emplace(std::string(parsed->feature_name),
                       OverrideEntry{entry_state, trial, true});
  }
  return all_valid;
}

void FeatureList::RegisterOverride(std::string_view feature_name,
                                   OverrideState state, FieldTrial* trial) {
  // Overrides already present win, so calling this after InitFromCommandLine lets the command line
  // take priority.
  if (overrides_.count(feature_name)) return;
  overrides_.emplace(std::string(feature_name),
                     OverrideEntry{state, trial, false});
}

const FeatureList::OverrideEntry* FeatureList::FindOverride(
    std::string_view name) const {
  auto it = overrides_.find(name);
  return it == overrides_.end() ? nullptr : &it->second;
}

// A "*" entry may carry a trial but leaves the default state in force, so it does not count as an
// override here.
bool FeatureList::IsFeatureOverridden(std::string_view feature_name) const {
  const OverrideEntry* entry = FindOverride(feature_name);
  return entry && entry->state != OVERRIDE_USE_DEFAULT;
}

bool FeatureList::IsFeatureOverriddenFromCommandLine(
    std::string_view feature_name) const {
  const OverrideEntry* entry = FindOverride(feature_name);
  return entry && entry->from_command_line &&
         entry->state != OVERRIDE_USE_DEFAULT;
}

bool FeatureList::IsFeatureOverriddenFromCommandLine(
    std::string_view feature_name, OverrideState state) const {
  const OverrideEntry* entry = FindOverride(feature_name);
  // Compares the stored state directly, so asking for OVERRIDE_USE_DEFAULT does find "*" entries,
  // unlike the overload without a state.
  return entry && entry->from_command_line && entry->state == state;
}

// Writes the overrides back in the flag syntax, including those registered by code. Only the trial
// name is added, as in "F<StudyF", without group or parameters, so a reader needs that trial to
// exist already to get the same group. "*" entries go to the enable list.
void FeatureList::GetFeatureOverrides(std::string* enable_overrides,
                                      std::string* disable_overrides) const {
  std::vector<std::string> enabled, disabled;
  for (const auto& [name, entry] : overrides_) {
    std::string text;
    if (entry.state == OVERRIDE_USE_DEFAULT) text = "*";
    text += name;
    if (entry.field_trial) text += "<" + entry.field_trial->trial_name();
    if (entry.state == OVERRIDE_DISABLE_FEATURE) {
      disabled.push_back(std::move(text));
    } else {
      enabled.push_back(std::move(text));
    }
  }
  *enable_overrides = JoinString(enabled, ",");
  *disable_overrides = JoinString(disabled, ",");
}

// Only looks the trial up; GetFieldTrial is the variant that also activates it.
FieldTrial* FeatureList::GetAssociatedFieldTrial(const Feature& feature) const {
  const OverrideEntry* entry = FindOverride(feature.name);
  return entry ? entry->field_trial : nullptr;
}

bool FeatureList::IsEnabledInternal(const Feature& feature) const {
  const OverrideEntry* entry = FindOverride(feature.name);
  if (entry && entry->state != OVERRIDE_USE_DEFAULT) {
    return entry->state == OVERRIDE_ENABLE_FEATURE;
  }
  return feature.default_state == FEATURE_ENABLED_BY_DEFAULT;
}

FeatureList* FeatureList::GetInstance() {
  // The acquire load pairs with the exchange that installs the list, so a thread that sees the
  // pointer also sees the overrides filled in before it.
  return instance_.load(std::memory_order_acquire);
}

void FeatureList::SetInstance(std::unique_ptr<FeatureList> instance) {
  CHECK(instance);
  FeatureList* expected = nullptr;
  // Succeeds only while no list is installed. A second call stops the process instead of replacing
  // a list that other code may be reading.
  CHECK(instance_.compare_exchange_strong(expected, instance.get()))
      << "the feature list is set once";
  // Owned by the process from now on; freed by ClearInstanceForTesting.
  (void)instance.release();
}

bool FeatureList::InitInstance(std::string_view enable_features,
                               std::string_view disable_features) {
  // When a list already exists, both strings are ignored and it stays as it was.
  if (GetInstance()) return false;
  auto list = std::make_unique<FeatureList>();
  (void)list->InitFromCommandLine(enable_features, disable_features);
  // Malformed entries do not prevent installation; they have been logged, and the valid ones
  // apply.
  SetInstance(std::move(list));
  return true;
}

// Passes ownership to the caller, who can hand the list to RestoreInstanceForTesting later.
// Dropping the result destroys the list, so pointers obtained earlier from GetInstance become
// invalid.
std::unique_ptr<FeatureList> FeatureList::ClearInstanceForTesting() {
  return std::unique_ptr<FeatureList>(
      instance_.exchange(nullptr, std::memory_order_acq_rel));
}

void FeatureList::RestoreInstanceForTesting(
    std::unique_ptr<FeatureList> instance) {
  // Takes ownership of the list being replaced, so it is destroyed on return. A null argument
  // leaves no list installed.
  std::unique_ptr<FeatureList> previous(
      instance_.exchange(instance.release(), std::memory_order_acq_rel));
}

// Works before any list is installed by giving the compiled-in default, so an early call can
// differ from one made after setup. It does not activate the feature's trial.
bool FeatureList::IsEnabled(const Feature& feature) {
  FeatureList* list = GetInstance();
  if (!list) return feature.default_state == FEATURE_ENABLED_BY_DEFAULT;
  return list->IsEnabledInternal(feature);
}

// Gives nullopt for no list, no entry or a "*" entry, so callers can tell a forced state from one
// that merely equals the default.
std::optional<bool> FeatureList::GetStateIfOverridden(const Feature& feature) {
  FeatureList* list = GetInstance();
  if (!list) return std::nullopt;
  const OverrideEntry* entry = list->FindOverride(feature.name);
  if (!entry || entry->state == OVERRIDE_USE_DEFAULT) return std::nullopt;
  return entry->state == OVERRIDE_ENABLE_FEATURE;
}

FieldTrial* FeatureList::GetFieldTrial(const Feature& feature) {
  FeatureList* list = GetInstance();
  if (!list) return nullptr;
  FieldTrial* trial = list->GetAssociatedFieldTrial(feature);
  // Activation happens only when a caller asks for the trial here.
  if (trial) trial->Activate();
  return trial;
}

}  // namespace base
