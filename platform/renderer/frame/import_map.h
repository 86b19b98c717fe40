// A document's import map: what `<script type="importmap">` says bare and
// URL specifiers of modules stand for. Parsed from its JSON ("imports":
// specifier to URL, "scopes": URL prefix to such a map); resolution as
// the HTML standard has it: the most specific scope holding the base URL
// first, then the top-level imports, an exact key before the longest key
// ending in "/" that prefixes the specifier, else the specifier as a URL.
// A mapping that cannot be a URL is kept as blocked: a specifier it
// matches fails to resolve rather than falling through. "integrity" maps
// module URLs to their integrity metadata.
//
// A document may have several: each later one merges into what the
// earlier ones made (Merge()), never redefining a specifier, scope entry or
// integrity URL already there, nor a rule that would change how a
// specifier the document already resolved resolves.
//
// A value; used on the renderer's main thread.
#ifndef RENDERER_FRAME_IMPORT_MAP_H_
#define RENDERER_FRAME_IMPORT_MAP_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/values.h"
#include "url/gurl.h"

namespace content {

class ImportMap {
 public:
  // A resolution the document made (HTML's "specifier resource record"):
  // which base URL, which specifier (a URL-like one as its URL), and
  // whether a prefix key may apply to it (a bare name or a special URL).
  struct Resolved {
    std::string base_url;
    std::string specifier;
    bool prefix_applies = false;
    auto operator<=>(const Resolved&) const = default;
  };

  // An import map's text is bounded like a module's.
  static constexpr size_t kMaxTextBytes = 4u << 20;

  // Parses `text` with relative addresses against `base_url`. Nothing
  // (and `error` says why) when it is no JSON object, when "imports",
  // "scopes", a scope's value or "integrity" is not an object, or when it
  // is too long. Entries that cannot be used (an empty key, a value that is
  // no URL or not a string, a "/"-key whose address lacks the "/") are
  // blocked and told in `warnings`; an integrity entry whose key is no URL
  // or whose value is no string is left out, and told.
  static std::optional<ImportMap> Parse(std::string_view text, const GURL& base_url,
                                        std::string* error, std::vector<std::string>* warnings);

  // What `specifier`, imported by a module at `base_url`, names; an empty
  // URL when it names nothing (a bare name no entry maps, a blocked entry, a
  // prefix match that leaves its address).
  GURL Resolve(const std::string& specifier, const GURL& base_url) const;

  // The result of `*this` and then `later`, as the HTML standard merges a
  // later import map: a scope, a specifier in a scope or at the top level,
  // or an integrity URL this map has already stays as it is; a rule of
  // `later` that would apply to one of `resolved` (its specifier, or a
  // prefix key of it, in the imports or in a scope holding its base URL)
  // is left out. Each rule left out is told in `warnings`.
  void Merge(ImportMap later, const std::vector<Resolved>& resolved,
             std::vector<std::string>* warnings);

  // Its specifier rules, top-level and scoped.
  size_t RuleCount() const;

  // The integrity metadata the map gives the module at `url` ("" for none).
  std::string IntegrityOf(const GURL& url) const;

  // The record Resolve(specifier, base_url) leaves in the document's set.
  static Resolved RecordOf(const std::string& specifier, const GURL& base_url);

  // "./a.js", "/a.js", "../a.js" against `base_url`, or an absolute URL;
  // an empty URL for anything else (a bare name, one that does not parse).
  static GURL ResolveUrlLikeSpecifier(const std::string& specifier, const GURL& base_url);

 private:
  // Key to address (invalid: blocked), longest key first.
  using SpecifierMap = std::vector<std::pair<std::string, GURL>>;

  static SpecifierMap ParseSpecifierMap(const base::Value::Dict& map, const GURL& base_url,
                                        std::vector<std::string>* warnings);
  // The entry of `map` that `normalized` matches: nothing when none
  // matches, an invalid URL when the match names nothing.
  static std::optional<GURL> ResolveImportsMatch(const std::string& normalized,
                                                 const GURL& as_url, const SpecifierMap& map);

  // `later`'s entries that `map` lacks, added to it (told when left out).
  static void MergeSpecifierMap(SpecifierMap later, SpecifierMap& map, std::string_view where,
                                std::vector<std::string>* warnings);

  SpecifierMap imports_;
  // Scope prefix to its map, longest prefix first.
  std::vector<std::pair<std::string, SpecifierMap>> scopes_;
  // Module URL to its integrity metadata, in the order first given.
  std::vector<std::pair<std::string, std::string>> integrity_;
};

}  // namespace content

#endif  // RENDERER_FRAME_IMPORT_MAP_H_
