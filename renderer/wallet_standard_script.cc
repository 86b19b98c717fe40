/*
 * Wraps a script in an immediately called function and swaps the fixed icon and name texts in it
 * by plain text search, without parsing the JavaScript.
 */
#include "renderer/wallet_standard_script.h"

namespace wallet_renderer {
namespace {

constexpr std::string_view kIconStatement = "const icon=\"data:image/svg+xml;base64,";
constexpr std::string_view kStatementEnd = "\";";
constexpr std::string_view kNameField = "#name=\"Zelko Wallet\";";
constexpr std::string_view kProductNameField = "#name=\"Talvex Wallet\";";

}  // namespace

std::string PrepareWalletStandardScript(std::string_view script,
                                        const std::optional<std::string>& icon_data_url) {
  std::string text = "(function() {" + std::string(script) + "return walletStandardZelko; })()";
  if (icon_data_url) {
    // The end is looked for behind the opening text, so the first quote and semicolon after the
    // payload close the statement. When either search fails, `end` is npos and the script's own
    // icon stays.
    const size_t start = text.find(kIconStatement);
    const size_t end = start == std::string::npos
                           ? std::string::npos
                           : text.find(kStatementEnd, start + kIconStatement.size());
    if (end != std::string::npos) {
      text.replace(start, end + kStatementEnd.size() - start,
                   "const icon=\"" + *icon_data_url + "\";");
    }
  }
  if (const size_t at = text.find(kNameField); at != std::string::npos) {
    text.replace(at, kNameField.size(), kProductNameField);
  }
  return text;
}

}  // namespace wallet_renderer
