// "redoze://erc-token-images/<path>": the token logos that ship in the
// wallet data component, served to the wallet pages from the images
// directory of the component's version last installed in this run, so that
// a page shows a logo without reaching the network. Before any version is
// ready every request answers nothing.
//
// Lives on the UI thread; owned by its profile. Files are read on the
// thread pool.
#ifndef BROWSER_TALVEX_WALLET_BLOCKCHAIN_IMAGES_SOURCE_H_
#define BROWSER_TALVEX_WALLET_BLOCKCHAIN_IMAGES_SOURCE_H_

#include <cstddef>
#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "base/memory/weak_ptr.h"
#include "content/public/browser/url_data_source.h"

namespace talvex_wallet {

class BlockchainImagesSource : public content::URLDataSource {
 public:
  static constexpr char kHost[] = "erc-token-images";
  // No logo is larger; a larger file answers nothing.
  static constexpr size_t kMaxImageFileSize = 8u << 20;

  // `base_path`: where the component's versions are installed.
  explicit BlockchainImagesSource(const base::FilePath& base_path);
  BlockchainImagesSource(const BlockchainImagesSource&) = delete;
  BlockchainImagesSource& operator=(const BlockchainImagesSource&) = delete;
  ~BlockchainImagesSource() override;

  // The URL's text after the first slash behind the host (query and
  // fragment included); empty when there is none.
  static std::string RequestPathOf(const GURL& url);
  // Where `request_path` is read from for `version`; empty for a path that
  // would leave the images directory.
  static base::FilePath FilePathFor(const base::FilePath& base_path, const std::string& version,
                                    const std::string& request_path);

  // content::URLDataSource:
  std::string GetSource() const override;
  void StartDataRequest(const GURL& url, GotDataCallback callback) override;
  std::string GetMimeType(const GURL& url) const override;
  bool ShouldServeToOtherInternalPages() const override;

 private:
  void OnRead(GotDataCallback callback, std::optional<std::string> contents);

  const base::FilePath base_path_;
  base::WeakPtrFactory<BlockchainImagesSource> weak_factory_{this};
};

}  // namespace talvex_wallet

#endif  // BROWSER_TALVEX_WALLET_BLOCKCHAIN_IMAGES_SOURCE_H_
