// Downloads an http(s) link into a temporary file of its own for an import
// to upload from, bounded in size and time. Pieces are written as they come
// (at most a MiB is held in memory), so a download may be far larger than
// what the browser would hold. The file and its folder are removed when the
// object goes.
#ifndef COMPONENTS_IPFS_IMPORT_LINK_DOWNLOAD_H_
#define COMPONENTS_IPFS_IMPORT_LINK_DOWNLOAD_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "services/network/public/cpp/simple_url_loader_stream_consumer.h"
#include "url/gurl.h"

namespace base {
class SequencedTaskRunner;
}

namespace network {
class SharedURLLoaderFactory;
class SimpleURLLoader;
}  // namespace network

namespace ipfs {

class LinkDownload : public network::SimpleURLLoaderStreamConsumer {
 public:
  struct Result {
    base::FilePath file;
    int64_t size = 0;
    // The response's media type ("" when it named none).
    std::string media_type;
  };
  // Nothing when the download failed, ran past its bound or could not be
  // written. Runs once; the object may be destroyed in it.
  using DoneCallback = base::OnceCallback<void(std::optional<Result>)>;

  LinkDownload(scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory, const GURL& url,
               int64_t max_size, base::TimeDelta timeout);
  LinkDownload(const LinkDownload&) = delete;
  LinkDownload& operator=(const LinkDownload&) = delete;
  ~LinkDownload() override;

  void Start(DoneCallback done);

 private:
  // Hands the made file to `download`, or removes it when that has gone.
  static void OnFileMadeFor(base::WeakPtr<LinkDownload> download,
                            scoped_refptr<base::SequencedTaskRunner> file_runner,
                            std::optional<base::FilePath> file);
  void OnFileMade(std::optional<base::FilePath> file);
  // SimpleURLLoaderStreamConsumer:
  void OnDataReceived(std::string_view piece, base::OnceClosure resume) override;
  void OnComplete(bool success) override;
  void OnRetry(base::OnceClosure start_retry) override;
  // Writes what is held, then runs `then`.
  void Flush(base::OnceClosure then);
  void OnWritten(base::OnceClosure then, bool written);
  void OnCompleteWritten();
  void Fail();

  const scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory_;
  const GURL url_;
  const int64_t max_size_;
  const base::TimeDelta timeout_;
  // File work, in order: making, appending, removing.
  const scoped_refptr<base::SequencedTaskRunner> file_runner_;
  DoneCallback done_;
  base::FilePath file_;
  std::string pending_;
  int64_t received_ = 0;
  std::string media_type_;
  std::unique_ptr<network::SimpleURLLoader> loader_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<LinkDownload> weak_factory_{this};
};

}  // namespace ipfs

#endif  // COMPONENTS_IPFS_IMPORT_LINK_DOWNLOAD_H_
