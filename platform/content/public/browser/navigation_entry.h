// What a tab's history remembers of one committed main-frame navigation.
#ifndef CONTENT_PUBLIC_BROWSER_NAVIGATION_ENTRY_H_
#define CONTENT_PUBLIC_BROWSER_NAVIGATION_ENTRY_H_

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/public/browser/referrer.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"

namespace content {

enum class PageType { PAGE_TYPE_NORMAL, PAGE_TYPE_ERROR };

class NavigationEntry {
 public:
  NavigationEntry(const GURL& url, const GURL& virtual_url, int http_status_code)
      : url_(url), virtual_url_(virtual_url), http_status_code_(http_status_code) {}

  // The URL the document was loaded from (after redirects).
  const GURL& GetURL() const { return url_; }
  // The URL shown for the entry: the one the user asked for.
  const GURL& GetVirtualURL() const { return virtual_url_; }
  int GetHttpStatusCode() const { return http_status_code_; }

  ui::PageTransition GetTransitionType() const { return transition_; }
  void SetTransitionType(ui::PageTransition transition) { transition_ = transition; }
  const Referrer& GetReferrer() const { return referrer_; }
  void SetReferrer(const Referrer& referrer) { referrer_ = referrer; }
  PageType GetPageType() const { return page_type_; }
  void SetPageType(PageType page_type) { page_type_ = page_type; }

  // The document's title as it last said it; empty for none (or not yet).
  const std::u16string& GetTitle() const { return title_; }
  void SetTitle(std::u16string title) { title_ = std::move(title); }

  void SetURL(const GURL& url) { url_ = url; }
  void SetVirtualURL(const GURL& url) { virtual_url_ = url; }
  void SetHttpStatusCode(int code) { http_status_code_ = code; }

  // The body a form posted to load the document, and its Content-Type;
  // none for a document loaded with GET.
  const std::optional<std::string>& GetPostData() const { return post_data_; }
  const std::string& GetPostContentType() const { return post_content_type_; }
  bool GetHasPostData() const { return post_data_.has_value(); }
  void SetPostData(std::optional<std::string> data, std::string content_type) {
    post_data_ = std::move(data);
    post_content_type_ = post_data_ ? std::move(content_type) : std::string();
  }

  // Entries of one document (it moved between them by its fragment or the
  // History API) share the number; each loaded document gets a new one.
  int64_t GetDocumentSequenceNumber() const { return document_sequence_number_; }
  void SetDocumentSequenceNumber(int64_t number) { document_sequence_number_ = number; }
  // What the page kept on the entry (history.pushState()), serialised by
  // its renderer; none when it kept nothing.
  const std::optional<std::vector<uint8_t>>& GetState() const { return state_; }
  void SetState(std::optional<std::vector<uint8_t>> state) { state_ = std::move(state); }
  // What the user left in the form controls of the document the entry
  // last showed, as its renderer serialised it; empty for none.
  const std::vector<uint8_t>& GetFormState() const { return form_state_; }
  void SetFormState(std::vector<uint8_t> state) { form_state_ = std::move(state); }

 private:
  GURL url_;
  GURL virtual_url_;
  int http_status_code_;
  std::u16string title_;
  ui::PageTransition transition_ = ui::PAGE_TRANSITION_LINK;
  Referrer referrer_;
  PageType page_type_ = PageType::PAGE_TYPE_NORMAL;
  std::optional<std::string> post_data_;
  std::string post_content_type_;
  int64_t document_sequence_number_ = 0;
  std::optional<std::vector<uint8_t>> state_;
  std::vector<uint8_t> form_state_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NAVIGATION_ENTRY_H_
