// An update feed (appcast): an RSS document whose items each describe one
// version of the application and the archive that installs it.
#ifndef SPARKLE_SU_APPCAST_H_
#define SPARKLE_SU_APPCAST_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "url/gurl.h"

namespace sparkle {

struct SUAppcastItem {
  SUAppcastItem();
  SUAppcastItem(const SUAppcastItem&);
  SUAppcastItem& operator=(const SUAppcastItem&);
  ~SUAppcastItem();

  std::string title;
  std::string date_string;          // The item's "pubDate", as written.
  std::string version_string;       // The build version compared with the host's.
  std::string display_version_string;  // Shown to people; the build version when absent.
  GURL file_url;                    // The archive.
  int64_t content_length = 0;       // Announced archive size; 0 when not given.
  std::string ed_signature;         // Base64 Ed25519 signature of the archive.
  bool critical_update = false;     // The item holds a "criticalUpdate" element.
};

class SUAppcast {
 public:
  // Documents larger than this are refused unread.
  static constexpr size_t kMaxDocumentSize = 1024 * 1024;

  // nullopt when `xml` is not an RSS document with a channel. Items without
  // an archive URL or a version are skipped.
  [[nodiscard]] static std::optional<SUAppcast> Parse(std::string_view xml);

  SUAppcast();
  SUAppcast(const SUAppcast&);
  SUAppcast& operator=(const SUAppcast&);
  ~SUAppcast();

  const std::vector<SUAppcastItem>& items() const { return items_; }

  // The item with the highest version above `host_version`, if any.
  std::optional<SUAppcastItem> BestItemNewerThan(const std::string& host_version) const;

 private:
  std::vector<SUAppcastItem> items_;
};

}  // namespace sparkle

#endif  // SPARKLE_SU_APPCAST_H_
