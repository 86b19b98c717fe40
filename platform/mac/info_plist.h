// The top-level entries of a bundle's Info.plist (an XML property list),
// read once. Only string and boolean entries are kept; others are skipped.
#ifndef MAC_INFO_PLIST_H_
#define MAC_INFO_PLIST_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace mac {

class InfoPlist {
 public:
  // Reads the property list at `path`. Returns nullopt when the file is
  // missing or is not a property list with a dictionary at its top.
  [[nodiscard]] static std::optional<InfoPlist> Read(const std::string& path);

  // Parses property-list text; nullopt as for Read().
  [[nodiscard]] static std::optional<InfoPlist> Parse(std::string_view xml);

  std::optional<std::string> GetString(std::string_view key) const;

  // A boolean entry; the strings "1"/"0", "YES"/"NO" and "true"/"false"
  // count as the same, as the system reads them.
  std::optional<bool> GetBool(std::string_view key) const;

 private:
  std::map<std::string, std::string, std::less<>> strings_;
  std::map<std::string, bool, std::less<>> booleans_;
};

}  // namespace mac

#endif  // MAC_INFO_PLIST_H_
