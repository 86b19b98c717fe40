/*
 * Compares two URLs part by part to decide whether one may replace the other without a load.
 */
#include "content/common/session_history_rules.h"

namespace content {

bool CanDocumentRewriteURL(const GURL& document_url, const GURL& target) {
  if (!document_url.is_valid() || !target.is_valid() ||
      document_url.scheme() != target.scheme() ||
      document_url.username() != target.username() ||
      document_url.password() != target.password() || document_url.host() != target.host() ||
      document_url.port() != target.port()) {
    return false;
  }
  if (target.SchemeIsHTTPOrHTTPS()) {
    return true;
  }
  return document_url.path() == target.path() &&
         (target.SchemeIsFile() || document_url.query() == target.query());
}

}  // namespace content
