// The query filter: removes known tracking parameters from the query of a
// URL.
//
// MaybeApplyQueryFilter decides whether a request may be cleaned at all (a
// GET that crosses sites) and cleans it; ApplyQueryFilter cleans a URL
// unconditionally (for copied links). Both are pure functions over constant
// tables and are thread-safe.
#ifndef COMPONENTS_QUERY_FILTER_QUERY_FILTER_H_
#define COMPONENTS_QUERY_FILTER_QUERY_FILTER_H_

#include <optional>
#include <string_view>

#include "url/gurl.h"

namespace query_filter {

// The URL without its tracking parameters, or nothing when none was found
// (or there is no query). Scheme, host, path and fragment stay as they were;
// the kept parameters keep their order and their own text, and a query left
// empty is removed with its question mark.
std::optional<GURL> ApplyQueryFilter(const GURL& original_url);

// For a request to `request_url`: nothing unless the method is exactly
// "GET", the URL has a query, and the request crosses sites (its redirect
// source, or else its initiator, is on another site; an internal redirect
// is never cleaned). An absent initiator or redirect source is an empty
// (invalid) URL. Otherwise ApplyQueryFilter(request_url).
std::optional<GURL> MaybeApplyQueryFilter(const GURL& request_initiator_url,
                                          const GURL& redirect_source_url,
                                          const GURL& request_url,
                                          std::string_view request_method,
                                          bool internal_redirect);

}  // namespace query_filter

#endif  // COMPONENTS_QUERY_FILTER_QUERY_FILTER_H_
