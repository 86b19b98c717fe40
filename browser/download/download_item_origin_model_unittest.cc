/*
 * Checks OriginText and TooltipText on real download items wrapped in a DownloadUIModel. A table
 * of URL chains covers the origin text and the secure flag, and separate items cover the tooltip
 * with the label, without it, and with no origin line at all.
 */
#include "browser/download/download_item_origin_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/files/file_path.h"
#include "base/strings/utf_string_conversions.h"
#include "components/download/public/common/download_item.h"
#include "components/download/ui/download_ui_model.h"
#include "url/gurl.h"

namespace {

struct Case {
  // The hops in order, first request first; the item's URL is the last one, and an empty chain
  // gives an item without a URL.
  std::vector<const char*> url_chain;
  const char* origin_text;
  bool secure;
};

TEST(DownloadItemOriginModelTest, OriginOfTheLastURLAndWhetherItWasSecure) {
  // Secure here means potentially trustworthy, not encrypted: plain http to localhost counts, as
  // do file:, about: and data: URLs. The flag is also independent of the text, since the data: URL
  // is secure while its origin reads "null".
  const Case kCases[] = {
      {{"https://files.example.com:8443/a/b.zip"}, "https://files.example.com:8443", true},
      {{"http://files.example.com/b.zip"}, "http://files.example.com", false},
      // The last hop of a redirect chain decides.
      {{"https://safe.example/start", "http://mirror.example:8080/b.zip"},
       "http://mirror.example:8080", false},
      {{"http://localhost:3000/x.bin"}, "http://localhost:3000", true},
      {{"file:///home/user/report.pdf"}, "file:///", true},
      {{"about:blank"}, "about:blank", true},
      {{"data:application/octet-stream,abc"}, "null", true},
      {{"not a url"}, "not a url", false},
      {{}, "", false},
  };
  for (const Case& c : kCases) {
    std::vector<GURL> chain;
    for (const char* url : c.url_chain) chain.emplace_back(url);
    download::DownloadItem item(std::move(chain), base::FilePath("/downloads/b.zip"));
    download::DownloadUIModel ui_model(&item);
    DownloadItemOriginModel model(&ui_model);
    // Starts as the opposite of the expected value, so a call that forgot to set the flag would
    // fail.
    bool secure = !c.secure;
    EXPECT_EQ(base::UTF16ToUTF8(model.OriginText(&secure)), c.origin_text)
        << (c.url_chain.empty() ? "(no URL)" : c.url_chain.back());
    EXPECT_EQ(secure, c.secure) << (c.url_chain.empty() ? "(no URL)" : c.url_chain.back());
  }
}

TEST(DownloadItemOriginModelTest, TooltipAddsTheOriginLineWithTheNotSecureLabel) {
  download::DownloadItem insecure({GURL("http://files.example.com/b.zip")},
                                  base::FilePath("/downloads/b.zip"));
  download::DownloadUIModel insecure_model(&insecure);
  // The model's own tooltip is the file name "b.zip"; the newline, label and space come from
  // TooltipText.
  EXPECT_EQ(base::UTF16ToUTF8(DownloadItemOriginModel(&insecure_model).TooltipText()),
            "b.zip\nNot secure http://files.example.com");

  download::DownloadItem secure({GURL("https://files.example.com/b.zip")},
                                base::FilePath("/downloads/b.zip"));
  download::DownloadUIModel secure_model(&secure);
  EXPECT_EQ(base::UTF16ToUTF8(DownloadItemOriginModel(&secure_model).TooltipText()),
            "b.zip\nhttps://files.example.com");

  // No URL, or no item at all: the model's own tooltip, unchanged.
  download::DownloadItem no_url({}, base::FilePath("/downloads/c.zip"));
  download::DownloadUIModel no_url_model(&no_url);
  EXPECT_EQ(base::UTF16ToUTF8(DownloadItemOriginModel(&no_url_model).TooltipText()), "c.zip");
  download::DownloadUIModel gone(static_cast<download::DownloadItem*>(nullptr));
  // Starts true to show that the flag is cleared even when there is no item and the call returns
  // early.
  bool is_secure = true;
  EXPECT_TRUE(DownloadItemOriginModel(&gone).OriginText(&is_secure).empty());
  EXPECT_FALSE(is_secure);
  EXPECT_TRUE(DownloadItemOriginModel(&gone).TooltipText().empty());
}

}  // namespace
