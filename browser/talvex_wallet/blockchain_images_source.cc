#include "browser/talvex_wallet/blockchain_images_source.h"

#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/task/thread_pool.h"
#include "components/talvex_wallet/browser/wallet_data_files_installer.h"
#include "url/gurl.h"

namespace talvex_wallet {
namespace {

std::optional<std::string> ReadImage(base::FilePath path) {
  std::string contents;
  if (path.empty() ||
      !base::ReadFileToStringWithMaxSize(path, &contents, BlockchainImagesSource::kMaxImageFileSize)) {
    return std::nullopt;
  }
  return contents;
}

}  // namespace

BlockchainImagesSource::BlockchainImagesSource(const base::FilePath& base_path)
    : base_path_(base_path) {}

BlockchainImagesSource::~BlockchainImagesSource() = default;

// static
std::string BlockchainImagesSource::RequestPathOf(const GURL& url) {
  const std::string& spec = url.spec();
  const size_t scheme_end = spec.find("://");
  if (scheme_end == std::string::npos) {
    return std::string();
  }
  const size_t slash = spec.find('/', scheme_end + 3);
  return slash == std::string::npos ? std::string() : spec.substr(slash + 1);
}

// static
base::FilePath BlockchainImagesSource::FilePathFor(const base::FilePath& base_path,
                                                   const std::string& version,
                                                   const std::string& request_path) {
  // The platform resolved dot segments already; what is left of them (an
  // escaped one, a backslash) never reaches the file system.
  for (const std::string& segment :
       base::SplitString(request_path, "/", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL)) {
    const std::string lower = base::ToLowerASCII(segment);
    if (segment == "." || segment == ".." || lower.find("%2e") != std::string::npos ||
        segment.find('\\') != std::string::npos || segment.find('\0') != std::string::npos) {
      return base::FilePath();
    }
  }
  return base_path.AppendASCII(version).AppendASCII("images").AppendASCII(request_path);
}

std::string BlockchainImagesSource::GetSource() const {
  return kHost;
}

void BlockchainImagesSource::StartDataRequest(const GURL& url, GotDataCallback callback) {
  const std::optional<base::Version> version = LastWalletDataVersion();
  if (!version || !version->IsValid()) {
    std::move(callback).Run(std::nullopt);
    return;
  }
  const base::FilePath path = FilePathFor(base_path_, version->GetString(), RequestPathOf(url));
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()}, base::BindOnce(&ReadImage, path),
      base::BindOnce(&BlockchainImagesSource::OnRead, weak_factory_.GetWeakPtr(),
                     std::move(callback)));
}

void BlockchainImagesSource::OnRead(GotDataCallback callback, std::optional<std::string> contents) {
  std::move(callback).Run(std::move(contents));
}

std::string BlockchainImagesSource::GetMimeType(const GURL& url) const {
  const std::string path = RequestPathOf(url);
  if (base::EndsWith(path, ".png", base::CompareCase::INSENSITIVE_ASCII)) {
    return "image/png";
  }
  if (base::EndsWith(path, ".gif", base::CompareCase::INSENSITIVE_ASCII)) {
    return "image/gif";
  }
  if (base::EndsWith(path, ".jpg", base::CompareCase::INSENSITIVE_ASCII)) {
    return "image/jpg";
  }
  return "image/svg+xml";
}

bool BlockchainImagesSource::ShouldServeToOtherInternalPages() const {
  return true;
}

}  // namespace talvex_wallet
