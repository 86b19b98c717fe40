#include "renderer/frame/import_map.h"

#include <algorithm>

#include "base/json/json_reader.h"

namespace content {
namespace {

// The URL schemes the standard calls special: a prefix key applies to
// their URLs (and to bare names), never to another scheme's.
bool IsSpecial(const GURL& url) {
  for (std::string_view scheme : {"http", "https", "ws", "wss", "ftp", "file"}) {
    if (url.SchemeIs(scheme)) {
      return true;
    }
  }
  return false;
}

// Longest first: code-unit order, descending, puts every prefix after the
// keys it prefixes.
template <typename Entries>
void SortLongestFirst(Entries& entries) {
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
}

}  // namespace

// static
GURL ImportMap::ResolveUrlLikeSpecifier(const std::string& specifier, const GURL& base_url) {
  if (specifier.starts_with("/") || specifier.starts_with("./") ||
      specifier.starts_with("../")) {
    // One that does not parse ("//.x") is no URL at all.
    const GURL resolved = base_url.Resolve(specifier);
    return resolved.is_valid() ? resolved : GURL();
  }
  GURL absolute(specifier);
  return absolute.is_valid() ? absolute : GURL();
}

// static
ImportMap::SpecifierMap ImportMap::ParseSpecifierMap(const base::Value::Dict& map,
                                                     const GURL& base_url,
                                                     std::vector<std::string>* warnings) {
  SpecifierMap result;
  for (const auto [key, value] : map) {
    // 1. The key, normalised: a URL-like key by its URL.
    if (key.empty()) {
      warnings->push_back("An import map's specifier key is empty.");
      continue;
    }
    const GURL key_url = ResolveUrlLikeSpecifier(key, base_url);
    const std::string normalized = key_url.is_valid() ? key_url.spec() : key;
    // 2. The address: a string that is a URL-like specifier; else blocked.
    GURL address;
    if (!value.is_string()) {
      warnings->push_back("The address of \"" + key + "\" in an import map is not a string.");
    } else {
      address = ResolveUrlLikeSpecifier(value.GetString(), base_url);
      if (!address.is_valid()) {
        warnings->push_back("The address of \"" + key + "\" in an import map is no URL.");
      } else if (key.ends_with("/") && !address.spec().ends_with("/")) {
        warnings->push_back("The address of the prefix \"" + key +
                            "\" in an import map does not end in \"/\".");
        address = GURL();
      }
    }
    // A key that normalises as an earlier one replaces it.
    auto same = std::find_if(result.begin(), result.end(),
                             [&](const auto& entry) { return entry.first == normalized; });
    if (same != result.end()) {
      same->second = address;
    } else {
      result.emplace_back(normalized, address);
    }
  }
  SortLongestFirst(result);
  return result;
}

// static
std::optional<ImportMap> ImportMap::Parse(std::string_view text, const GURL& base_url,
                                          std::string* error,
                                          std::vector<std::string>* warnings) {
  if (text.size() > kMaxTextBytes) {
    *error = "The import map is too long.";
    return std::nullopt;
  }
  std::optional<base::Value::Dict> parsed = base::JSONReader::ReadDict(text);
  if (!parsed) {
    *error = "The import map is not a JSON object.";
    return std::nullopt;
  }
  ImportMap map;
  if (const base::Value* imports = parsed->Find("imports")) {
    if (!imports->is_dict()) {
      *error = "The import map's \"imports\" is not an object.";
      return std::nullopt;
    }
    map.imports_ = ParseSpecifierMap(imports->GetDict(), base_url, warnings);
  }
  if (const base::Value* scopes = parsed->Find("scopes")) {
    if (!scopes->is_dict()) {
      *error = "The import map's \"scopes\" is not an object.";
      return std::nullopt;
    }
    for (const auto [prefix, scope] : scopes->GetDict()) {
      if (!scope.is_dict()) {
        *error = "The import map's scope \"" + prefix + "\" is not an object.";
        return std::nullopt;
      }
      // A scope prefix is a URL, relative to the map's base (not only the
      // URL-like forms).
      const GURL prefix_url = base_url.Resolve(prefix);
      if (!prefix_url.is_valid()) {
        warnings->push_back("The import map's scope \"" + prefix + "\" is no URL.");
        continue;
      }
      map.scopes_.emplace_back(prefix_url.spec(),
                               ParseSpecifierMap(scope.GetDict(), base_url, warnings));
    }
    SortLongestFirst(map.scopes_);
  }
  if (const base::Value* integrity = parsed->Find("integrity")) {
    if (!integrity->is_dict()) {
      *error = "The import map's \"integrity\" is not an object.";
      return std::nullopt;
    }
    for (const auto [key, value] : integrity->GetDict()) {
      const GURL url = ResolveUrlLikeSpecifier(key, base_url);
      if (!url.is_valid()) {
        warnings->push_back("The import map's integrity key \"" + key + "\" is no URL.");
        continue;
      }
      if (!value.is_string()) {
        warnings->push_back("The import map's integrity of \"" + key + "\" is not a string.");
        continue;
      }
      auto same = std::find_if(map.integrity_.begin(), map.integrity_.end(),
                               [&](const auto& entry) { return entry.first == url.spec(); });
      if (same != map.integrity_.end()) {
        same->second = value.GetString();
      } else {
        map.integrity_.emplace_back(url.spec(), value.GetString());
      }
    }
  }
  for (const auto [key, value] : *parsed) {
    if (key != "imports" && key != "scopes" && key != "integrity") {
      warnings->push_back("The import map's key \"" + key + "\" means nothing.");
    }
  }
  return map;
}

// static
std::optional<GURL> ImportMap::ResolveImportsMatch(const std::string& normalized,
                                                   const GURL& as_url, const SpecifierMap& map) {
  for (const auto& [key, address] : map) {
    // 1. An exact key.
    if (key == normalized) {
      return address;  // invalid when blocked
    }
    // 2. A prefix key, for a bare name or a special URL.
    if (key.ends_with("/") && normalized.starts_with(key) &&
        (!as_url.is_valid() || IsSpecial(as_url))) {
      if (!address.is_valid()) {
        return GURL();
      }
      const std::string after_prefix = normalized.substr(key.size());
      const GURL url = address.Resolve(after_prefix);
      // No backtracking out of the mapped address ("a/../../x").
      if (!url.is_valid() || !url.spec().starts_with(address.spec())) {
        return GURL();
      }
      return url;
    }
  }
  return std::nullopt;
}

namespace {

// Whether a rule keyed `key` applies to the resolution `record`: its
// specifier, or a prefix key of it where prefix keys apply.
bool RuleApplies(const std::string& key, const ImportMap::Resolved& record) {
  return key == record.specifier ||
         (key.ends_with("/") && record.specifier.starts_with(key) && record.prefix_applies);
}

}  // namespace

// static
void ImportMap::MergeSpecifierMap(SpecifierMap later, SpecifierMap& map, std::string_view where,
                                  std::vector<std::string>* warnings) {
  for (auto& [key, address] : later) {
    // (A structured binding is named again for the lambda: clang 15 cannot
    // capture one.)
    const std::string& named = key;
    const bool present = std::any_of(map.begin(), map.end(),
                                     [&](const auto& entry) { return entry.first == named; });
    if (present) {
      warnings->push_back("A later import map cannot redefine \"" + key + "\"" +
                          std::string(where) + "; it is ignored.");
      continue;
    }
    map.emplace_back(std::move(key), std::move(address));
  }
  SortLongestFirst(map);
}

void ImportMap::Merge(ImportMap later, const std::vector<Resolved>& resolved,
                      std::vector<std::string>* warnings) {
  const auto drop_resolved = [&](SpecifierMap& map, const std::string* scope) {
    std::erase_if(map, [&](const auto& entry) {
      for (const Resolved& record : resolved) {
        const bool in_scope = !scope || *scope == record.base_url ||
                              (scope->ends_with("/") && record.base_url.starts_with(*scope));
        if (in_scope && RuleApplies(entry.first, record)) {
          warnings->push_back("A later import map's rule for \"" + entry.first +
                              "\" would change a module already resolved; it is ignored.");
          return true;
        }
      }
      return false;
    });
  };
  // 1. Its scopes: the rules for what was resolved there left out, the rest
  //    merged into a scope of the same prefix or added as a new one.
  for (auto& [prefix, scope] : later.scopes_) {
    drop_resolved(scope, &prefix);
    const std::string& named = prefix;
    auto same = std::find_if(scopes_.begin(), scopes_.end(),
                             [&](const auto& entry) { return entry.first == named; });
    if (same != scopes_.end()) {
      MergeSpecifierMap(std::move(scope), same->second, " in the scope \"" + prefix + "\"",
                        warnings);
    } else {
      scopes_.emplace_back(prefix, std::move(scope));
    }
  }
  SortLongestFirst(scopes_);
  // 2. Its integrity, for URLs not given one yet.
  for (auto& [url, metadata] : later.integrity_) {
    const std::string& named = url;
    const bool present = std::any_of(integrity_.begin(), integrity_.end(),
                                     [&](const auto& entry) { return entry.first == named; });
    if (present) {
      warnings->push_back("A later import map cannot redefine the integrity of \"" + url +
                          "\"; it is ignored.");
      continue;
    }
    integrity_.emplace_back(std::move(url), std::move(metadata));
  }
  // 3. Its imports, but for the rules that would resolve a specifier
  //    resolved already (from any base), as for the scopes.
  drop_resolved(later.imports_, nullptr);
  MergeSpecifierMap(std::move(later.imports_), imports_, "", warnings);
}

size_t ImportMap::RuleCount() const {
  size_t count = imports_.size();
  for (const auto& [prefix, scope] : scopes_) {
    count += scope.size();
  }
  return count;
}

std::string ImportMap::IntegrityOf(const GURL& url) const {
  for (const auto& [key, metadata] : integrity_) {
    if (key == url.spec()) {
      return metadata;
    }
  }
  return std::string();
}

// static
ImportMap::Resolved ImportMap::RecordOf(const std::string& specifier, const GURL& base_url) {
  const GURL as_url = ResolveUrlLikeSpecifier(specifier, base_url);
  return {.base_url = base_url.spec(),
          .specifier = as_url.is_valid() ? as_url.spec() : specifier,
          .prefix_applies = !as_url.is_valid() || IsSpecial(as_url)};
}

GURL ImportMap::Resolve(const std::string& specifier, const GURL& base_url) const {
  const GURL as_url = ResolveUrlLikeSpecifier(specifier, base_url);
  const std::string normalized = as_url.is_valid() ? as_url.spec() : specifier;
  const std::string base = base_url.spec();
  // 1. The scopes holding the base URL, the most specific first.
  for (const auto& [prefix, scope] : scopes_) {
    if (prefix == base || (prefix.ends_with("/") && base.starts_with(prefix))) {
      if (std::optional<GURL> match = ResolveImportsMatch(normalized, as_url, scope)) {
        return *match;
      }
    }
  }
  // 2. The top-level imports.
  if (std::optional<GURL> match = ResolveImportsMatch(normalized, as_url, imports_)) {
    return *match;
  }
  // 3. The specifier as a URL; a bare name no entry maps names nothing.
  return as_url;
}

}  // namespace content
