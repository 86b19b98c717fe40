/*
 * Each Import method settles data_.filename first and then leads to UploadParts, which sends the
 * add request. From there the replies drive the work: OnAddReply finds the hash, OnFolderCreated
 * copies the content, OnCopyReply publishes if there is a key, and FinishImport reports. Blocking
 * file work runs on the thread pool, everything else on the worker's own sequence. The steps share
 * data_, helper_ and the one-shot callback_, so an instance serves a single import.
 */
#include "components/ipfs/import/ipfs_import_worker.h"

#include <sys/stat.h>

#include <utility>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/strings/stringprintf.h"
#include "base/task/thread_pool.h"
#include "base/time/time.h"
#include "base/files/file_enumerator.h"
#include "components/api_request_helper/api_request_helper.h"
#include "components/ipfs/ipfs_json_parser.h"
#include "components/ipfs/ipfs_multipart.h"
#include "components/ipfs/ipfs_network_utils.h"
#include "components/ipfs/ipfs_utils.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/shared_url_loader_factory.h"
#include "url/origin.h"

namespace ipfs {
namespace {

// The size of a regular file (links followed) within the import bound.
std::optional<int64_t> ImportFileSize(const base::FilePath& path) {
  // stat follows links, so a link to a regular file is measured by its target. Missing paths,
  // folders and devices give nothing; a file of exactly kMaxImportSize still passes.
  struct stat info {};
  if (stat(path.value().c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size > kMaxImportSize) {
    return std::nullopt;
  }
  return static_cast<int64_t>(info.st_size);
}

// The parts of a folder upload: the folder, its sub-folders and files as
// paths below the folder's own name; none when the folder cannot be read,
// holds too much or nothing.
std::optional<std::vector<MultipartPart>> ReadImportFolder(const base::FilePath& folder) {
  // The chosen folder may not be a link itself, since the link check in the loop covers only what
  // lies below it.
  if (!base::DirectoryExists(folder) || base::IsLink(folder)) {
    return std::nullopt;
  }
  const std::string root = folder.BaseName().value();
  // The closing slash makes the prefix test stop at a whole path part: with "/home/photos/" an
  // entry in "/home/photos-old" does not match.
  const std::string real_folder = base::MakeAbsoluteFilePath(folder).value() + "/";
  std::vector<MultipartPart> parts;
  // The folder's own part comes first and carries the bare name that ImportDirectory put in
  // data_.filename; OnAddReply later looks for that name.
  parts.push_back({root, "application/x-directory", std::nullopt, ""});
  int64_t total = 0;
  base::FileEnumerator entries(folder, /*recursive=*/true,
                               base::FileEnumerator::FILES | base::FileEnumerator::DIRECTORIES);
  for (base::FilePath entry = entries.Next(); !entry.empty(); entry = entries.Next()) {
    // The root part counts too, so at most 4095 entries below the folder fit. One more fails the
    // whole import instead of uploading a part of it.
    if (parts.size() >= kMaxImportFolderEntries) {
      return std::nullopt;
    }
    // A link may point anywhere outside the chosen folder, and so may
    // anything reached through one.
    if (base::IsLink(entry) ||
        !base::MakeAbsoluteFilePath(entry).value().starts_with(real_folder)) {
      continue;
    }
    base::FilePath relative;
    if (!folder.AppendRelativePath(entry, &relative)) {
      continue;
    }
    const std::string name = root + "/" + relative.value();
    if (entries.GetInfo().IsDirectory()) {
      parts.push_back({name, "application/x-directory", std::nullopt, ""});
      continue;
    }
    // The content is read as the upload is sent; a file that changes
    // before then fails the upload instead of sending other bytes.
    const std::optional<int64_t> size = ImportFileSize(entry);
    // Comparing with the room left avoids adding first and checking later. With 3 GiB taken, a
    // file of 1 GiB still fits and one byte more ends the import.
    if (!size || *size > kMaxImportSize - total) {
      return std::nullopt;
    }
    total += *size;
    MultipartPart part{name, "application/octet-stream", entry.value(), ""};
    part.file = entry;
    part.file_size = static_cast<uint64_t>(*size);
    // Left out as a link now, refused as one later: a file, or a sub-folder
    // on its way, swapped for a link before the upload cannot send what
    // lies outside the folder.
    part.file_may_be_link = false;
    part.no_links_below = folder;
    parts.push_back(std::move(part));
  }
  return parts;
}

// The name a link's download is stored under.
std::string LinkFileName(const GURL& url) {
  // The path excludes the query, so "/a/b.png?x=1" gives "b.png". A path ending in a slash, such
  // as "/docs/", has an empty last segment and falls back to the host.
  const std::string path = url.path();
  const size_t slash = path.rfind('/');
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  return last.empty() ? url.host() : last;
}

// A stable 64-bit name part for a text (FNV-1a).
uint64_t TextHash(const std::string& text) {
  // The unsigned product wraps modulo 2^64, which the hash relies on. The value only tells names
  // apart, so equal texts from one host get equal names.
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : text) {
    hash = (hash ^ c) * 0x100000001b3ull;
  }
  return hash;
}

// The add reply is one JSON object per line; the helper reads it as a list.
std::optional<std::string> LinesToList(const std::string& raw) {
  // Two lines {"a":1} and {"b":2} become [{"a":1},{"b":2}]. Blank lines are dropped, as an empty
  // element would break the JSON; an empty reply becomes "[]", in which OnAddReply finds no entry.
  std::vector<std::string> lines =
      base::SplitString(raw, "\n", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
  return "[" + base::JoinString(lines, ",") + "]";
}

}  // namespace

IpfsImportWorker::IpfsImportWorker(
    scoped_refptr<network::SharedURLLoaderFactory> url_loader_factory, const GURL& api_server,
    ImportCompletedCallback callback, const std::string& key_to_publish)
    : url_loader_factory_(std::move(url_loader_factory)),
      api_server_(api_server),
      callback_(std::move(callback)),
      key_to_publish_(key_to_publish) {}

// Replies are bound to weak pointers, so destroying the worker during an import drops them and the
// completion callback never runs.
IpfsImportWorker::~IpfsImportWorker() = default;

// The name is stored before the task is posted because UploadFile reads it from data_. The size
// found on the pool arrives there as the last argument, after the bound media type and path.
void IpfsImportWorker::ImportFile(const base::FilePath& path, const std::string& media_type,
                                  const std::string& file_name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  data_.filename = file_name.empty() ? path.BaseName().value() : file_name;
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()}, base::BindOnce(&ImportFileSize, path),
      base::BindOnce(&IpfsImportWorker::UploadFile, weak_factory_.GetWeakPtr(), media_type, path));
}

void IpfsImportWorker::ImportText(const std::string& text, const std::string& host) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (text.empty() || host.empty()) {
    FinishImport(ImportState::kRequestEmpty);
    return;
  }
  data_.filename = host + "_" + base::NumberToString(TextHash(text));
  // The text travels inside the part itself, so this import needs no file and no thread pool.
  UploadParts(std::vector<MultipartPart>{{data_.filename, "application/octet-stream", std::nullopt,
                                          text}});
}

void IpfsImportWorker::ImportDirectory(const base::FilePath& folder) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (folder.empty()) {
    FinishImport(ImportState::kRequestEmpty);
    return;
  }
  data_.filename = folder.BaseName().value();
  // The result goes straight to UploadParts, where a folder that could not be taken ends as
  // kRequestEmpty.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()}, base::BindOnce(&ReadImportFolder, folder),
      base::BindOnce(&IpfsImportWorker::UploadParts, weak_factory_.GetWeakPtr()));
}

void IpfsImportWorker::ImportLink(const GURL& url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS()) {
    FinishImport(ImportState::kRequestEmpty);
    return;
  }
  data_.filename = LinkFileName(url);
  // The download has the same size bound as a local file.
  link_download_ = std::make_unique<LinkDownload>(url_loader_factory_, url, kMaxImportSize,
                                                  kLinkDownloadTimeout);
  link_download_->Start(
      base::BindOnce(&IpfsImportWorker::OnLinkDownloaded, weak_factory_.GetWeakPtr()));
}

void IpfsImportWorker::OnLinkDownloaded(std::optional<LinkDownload::Result> download) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!download) {
    FinishImport(ImportState::kRequestEmpty);
    return;
  }
  // The upload is named by data_.filename, taken from the URL, and not by the path of the
  // downloaded file. Without a media type the content is sent as plain bytes.
  UploadFile(download->media_type.empty() ? "application/octet-stream" : download->media_type,
             download->file, download->size);
}

// Common step of file and link imports. A missing size is passed on as missing parts, so
// UploadParts reports the failure.
void IpfsImportWorker::UploadFile(const std::string& media_type, const base::FilePath& path,
                                  std::optional<int64_t> size) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!size) {
    UploadParts(std::nullopt);
    return;
  }
  // The part refers to the file by path and states its size; the content is not loaded here.
  MultipartPart part{data_.filename, media_type, std::nullopt, ""};
  part.file = path;
  part.file_size = static_cast<uint64_t>(*size);
  UploadParts(std::vector<MultipartPart>{std::move(part)});
}

void IpfsImportWorker::UploadParts(std::optional<std::vector<MultipartPart>> parts) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The body and the content type header must carry the same boundary, so it is generated once and
  // given to both.
  const std::string boundary = GenerateMultipartBoundary();
  scoped_refptr<network::ResourceRequestBody> body =
      parts ? BuildMultipartRequestBody(boundary, *parts) : nullptr;
  if (!body) {
    FinishImport(ImportState::kRequestEmpty);
    return;
  }
  // Unusable input is reported before an unusable node address: the first is kRequestEmpty, the
  // second kAddFailed.
  if (!api_server_.is_valid()) {
    FinishImport(ImportState::kAddFailed);
    return;
  }
  // Wrapping in a directory keeps the entry's name in the node's listing and adds a reply line for
  // the wrapper. Progress is off so that the reply holds no progress lines among the entries.
  const GURL url = NodeAPIURL(api_server_, "/api/v0/add",
                              {{"stream-channels", "true"},
                               {"wrap-with-directory", "true"},
                               {"pin", "false"},
                               {"progress", "false"}});
  helper_ = std::make_unique<api_request_helper::APIRequestHelper>(kIpfsServiceTrafficAnnotation,
                                                                   url_loader_factory_);
  PostBodyToNode(*helper_, url, std::move(body), MultipartContentType(boundary),
                 base::BindOnce(&IpfsImportWorker::OnAddReply, weak_factory_.GetWeakPtr()),
                 base::BindOnce(&LinesToList));
}

void IpfsImportWorker::OnAddReply(api_request_helper::APIRequestResult result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  bool found = false;
  if (result.response_code() == 200 && result.value_body().is_list()) {
    // One reply line per added entry; the import's own is the one named
    // after it (the wrapping folder and the parts have lines of their own).
    for (const base::Value& line : result.value_body().GetList()) {
      // ParseAddReply takes text, so each parsed element is written out as JSON again. For a
      // folder "photos" the line named "photos/a.jpg" is passed over and the one named "photos" is
      // taken.
      std::string text;
      ImportedData entry;
      if (!base::JSONWriter::Write(line, &text) || !IpfsJsonParser::ParseAddReply(text, &entry) ||
          entry.filename != data_.filename || entry.hash.empty()) {
        continue;
      }
      data_.hash = entry.hash;
      // A negative size leaves data_.size as it was.
      if (entry.size >= 0) {
        data_.size = entry.size;
      }
      found = true;
      break;
    }
  }
  if (!found || data_.hash.empty()) {
    FinishImport(ImportState::kAddFailed);
    return;
  }
  base::Time::Exploded now;
  // The day is taken in UTC, so the folder does not depend on the local time zone. Month 3 and day
  // 7 are padded to "03-07", which keeps the folders in date order when sorted by name.
  base::Time::Now().UTCExplode(&now);
  const std::string folder = base::StringPrintf("/zelko-imports/%04d-%02d-%02d/", now.year,
                                                now.month, now.day_of_month);
  // With "parents" the call also succeeds when an earlier import of the same day has made the
  // folder.
  Call("/api/v0/files/mkdir", {{"parents", "true"}, {"arg", folder}},
       base::BindOnce(&IpfsImportWorker::OnFolderCreated, weak_factory_.GetWeakPtr(), folder));
}

// The parameters are a list of pairs, not a map, because the copy request needs "arg" twice and in
// a fixed order.
void IpfsImportWorker::Call(const std::string& path,
                            const std::vector<std::pair<std::string, std::string>>& params,
                            base::OnceCallback<void(api_request_helper::APIRequestResult)> reply) {
  // A fresh helper per call; the previous one may be the caller's.
  helper_ = std::make_unique<api_request_helper::APIRequestHelper>(kIpfsServiceTrafficAnnotation,
                                                                   url_loader_factory_);
  PostToNode(*helper_, NodeAPIURL(api_server_, path, params), "", "", std::move(reply));
}

void IpfsImportWorker::OnFolderCreated(const std::string& folder,
                                       api_request_helper::APIRequestResult result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!result.Is2XXResponseCode()) {
    FinishImport(ImportState::kMkdirFailed);
    return;
  }
  // Recorded only once the node has confirmed the folder, so a failed mkdir reports no directory.
  data_.directory = folder;
  // The first "arg" is the source, addressed by hash, and the second the target in the node's file
  // space.
  Call("/api/v0/files/cp", {{"arg", "/ipfs/" + data_.hash}, {"arg", folder + "/" + data_.filename}},
       base::BindOnce(&IpfsImportWorker::OnCopyReply, weak_factory_.GetWeakPtr()));
}

void IpfsImportWorker::OnCopyReply(api_request_helper::APIRequestResult result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const bool copied = result.Is2XXResponseCode();
  if (!copied) {
    VLOG(1) << "response_code:" << result.response_code();
  }
  if (!data_.hash.empty() && !key_to_publish_.empty()) {
    // Publishing names the content by its hash, not by the path of the copy. With a key the final
    // state comes from OnPublishReply.
    Call("/api/v0/name/publish", {{"arg", "/ipfs/" + data_.hash}, {"key", key_to_publish_}},
         base::BindOnce(&IpfsImportWorker::OnPublishReply, weak_factory_.GetWeakPtr()));
    return;
  }
  FinishImport(copied ? ImportState::kSuccess : ImportState::kCopyFailed);
}

void IpfsImportWorker::OnPublishReply(api_request_helper::APIRequestResult result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!result.Is2XXResponseCode()) {
    VLOG(1) << "response_code:" << result.response_code();
    FinishImport(ImportState::kPublishFailed);
    return;
  }
  // Set only after the node accepted the publication; on failure the reported data names no key.
  data_.published_key = key_to_publish_;
  FinishImport(ImportState::kSuccess);
}

// Every outcome ends here. Running the moved callback leaves callback_ null, so a second call
// would report nothing. The downloaded file is already gone when the callback runs.
void IpfsImportWorker::FinishImport(ImportState state) {
  helper_.reset();
  // Removes the downloaded file of a link.
  link_download_.reset();
  if (callback_) {
    std::move(callback_).Run(data_, state);
  }
}

}  // namespace ipfs
