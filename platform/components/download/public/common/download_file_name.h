// The name a download is saved under: what the response's
// Content-Disposition header, the page (an <a download> name) and the
// address offer, made safe for the file system. A page or server chooses
// these texts, so the result is never a path of its own (no separators, no
// "." or ".." and no leading dot), carries no control or direction-changing
// characters (which can disguise an extension) and is bounded in length.
//
// Any sequence; UniqueDownloadPath reads the file system.
#ifndef COMPONENTS_DOWNLOAD_PUBLIC_COMMON_DOWNLOAD_FILE_NAME_H_
#define COMPONENTS_DOWNLOAD_PUBLIC_COMMON_DOWNLOAD_FILE_NAME_H_

#include <set>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "url/gurl.h"

namespace download {

// A Content-Disposition header read as RFC 6266 has it.
struct ContentDisposition {
  // "attachment", or a type this system does not know (treated alike);
  // false for "inline", an empty type and no header.
  bool is_attachment = false;
  // The file name, UTF-8: from filename* (UTF-8 or ISO-8859-1, percent
  // decoded) before filename; empty when neither gives one.
  std::string filename;
};
ContentDisposition ParseContentDisposition(std::string_view header);

inline constexpr size_t kMaxFileNameBytes = 200;
inline constexpr char kDefaultFileName[] = "download";

// `name` fit to be one file name, or empty when nothing of it is left.
std::string SanitizeFileName(std::string_view name);

// The first usable name of: the header's file name, `suggested_name`, the
// address's last path segment (unescaped), the address's host; else
// "download".
std::string GenerateFileName(const GURL& url, std::string_view content_disposition,
                             std::string_view suggested_name);

// `name` in `directory`, or "name (1).ext", "name (2).ext"... : the first
// that neither exists nor is in `taken`. Empty after 100 tries.
base::FilePath UniqueDownloadPath(const base::FilePath& directory, const std::string& name,
                                  const std::set<base::FilePath>& taken);

}  // namespace download

#endif  // COMPONENTS_DOWNLOAD_PUBLIC_COMMON_DOWNLOAD_FILE_NAME_H_
