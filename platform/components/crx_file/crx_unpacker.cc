/*
 * Turns a CRX package into files on disk, working from one in-memory copy of it. UnpackCrx() has
 * the package verified, then hands the archive part of the same bytes to UnzipArchive(). That
 * makes two passes: CheckEntries() judges all names, kinds and declared sizes, and only then does
 * ExtractEntry() write entries one by one. Extraction relies on the first pass having succeeded,
 * so the order must stay. ValidateArchive() runs the first pass alone. Errors end the work at
 * once, and files already written are left for the caller to remove.
 */
#include "components/crx_file/crx_unpacker.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <memory>

#include "base/files/file_util.h"
#include "base/strings/string_split.h"

namespace crx_file {
namespace {

struct ZipCloser {
  // Frees the archive without trying to write changes back.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ScopedZip = std::unique_ptr<zip_t, ZipCloser>;

ScopedZip OpenArchive(std::string_view zip) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 means libzip neither copies nor frees the buffer, so the bytes behind `zip` must outlive
  // the returned archive.
  zip_source_t* source = zip_source_buffer_create(zip.data(), zip.size(), 0, &error);
  zip_error_fini(&error);
  if (!source) {
    return nullptr;
  }
  zip_error_t open_err;
  zip_error_init(&open_err);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &open_err);
  zip_error_fini(&open_err);
  if (!archive) {
    // A successful open hands the source to the archive; after a failed one it still belongs to
    // this function and has to be freed here.
    zip_source_free(source);
    return nullptr;
  }
  return ScopedZip(archive);
}

bool IsSymlinkEntry(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) {
    return false;
  }
  if (opsys != ZIP_OPSYS_UNIX) {
    return false;
  }
  // Archives made on Unix keep the file mode in the upper 16 bits. Attributes of 0xA1FF0000 give
  // 0xA1FF, octal 120777, which is a symbolic link.
  const mode_t mode = static_cast<mode_t>(attributes >> 16);
  return S_ISLNK(mode);
}

// Checks names, kinds and sizes of every entry.
UnpackerError CheckEntries(zip_t* archive) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) {
    return UnpackerError::kUnzipFailed;
  }
  uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The raw flag returns the name bytes unconverted. UnzipArchive() uses the same flag, so the
    // name checked here is the name later written.
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE)) {
      return UnpackerError::kUnzipFailed;
    }
    if (!IsSafeEntryName(stat.name) || IsSymlinkEntry(archive, static_cast<zip_uint64_t>(i))) {
      return UnpackerError::kUnsafeEntry;
    }
    // Testing the single size first keeps the sum from wrapping around: both terms are then at
    // most the limit. Two entries of 600 MiB pass one by one, but the second brings the total to
    // 1200 MiB and is refused.
    if (stat.size > kMaxUnpackedSize || total + stat.size > kMaxUnpackedSize) {
      return UnpackerError::kTooLarge;
    }
    total += stat.size;
  }
  return UnpackerError::kNone;
}

// Creates every missing directory of `parts` below `root`; each one is
// created here or must already be a real directory (never a link).
bool MakeDirectories(const base::FilePath& root, const std::vector<std::string>& parts,
                     size_t count, base::FilePath* out) {
  base::FilePath path = root;
  for (size_t i = 0; i < count; ++i) {
    path = path.Append(parts[i]);
    struct stat info;
    // lstat() reports a link itself rather than its target, so a link to a directory fails the
    // S_ISDIR test.
    if (lstat(path.value().c_str(), &info) == 0) {
      if (!S_ISDIR(info.st_mode)) {
        return false;
      }
      continue;
    }
    if (mkdir(path.value().c_str(), 0755) != 0) {
      return false;
    }
  }
  *out = path;
  return true;
}

UnpackerError ExtractEntry(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat,
                           const base::FilePath& dest_dir) {
  const std::string name(stat.name);
  // back() needs a non-empty name, which IsSafeEntryName() has already ensured. The same check
  // guarantees at least one part below.
  const bool is_directory = name.back() == '/';
  std::vector<std::string> parts =
      base::SplitString(name, "/", base::KEEP_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
  base::FilePath dir;
  // For "a/b/c.txt" the count is 2, giving a and a/b; for the directory entry "a/b/" it is also 2,
  // as the split drops the empty last piece. A count of 0 yields `dest_dir` itself.
  if (!MakeDirectories(dest_dir, parts, is_directory ? parts.size() : parts.size() - 1, &dir)) {
    return UnpackerError::kWriteFailed;
  }
  if (is_directory) {
    return UnpackerError::kNone;
  }
  std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, index, 0));
  if (!file) {
    return UnpackerError::kUnzipFailed;
  }
  const base::FilePath target = dir.Append(parts.back());
  // A fresh file only: an entry never writes through a link or over
  // another entry.
  const int fd = open(target.value().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0644);
  if (fd < 0) {
    // EEXIST arises, for example, when two entries carry the same name: the second one is refused
    // and the first file stays as it was.
    return errno == EEXIST ? UnpackerError::kUnsafeEntry : UnpackerError::kWriteFailed;
  }
  UnpackerError result = UnpackerError::kNone;
  uint64_t written = 0;
  char buffer[64 * 1024];
  while (true) {
    const zip_int64_t read = zip_fread(file.get(), buffer, sizeof(buffer));
    if (read < 0) {
      result = UnpackerError::kUnzipFailed;
      break;
    }
    if (read == 0) {
      break;
    }
    written += static_cast<uint64_t>(read);
    // Checked before writing, so a file never grows past its declared size. The total limit in
    // CheckEntries() counts declared sizes and holds on disk only because of this.
    if (written > stat.size) {
      result = UnpackerError::kUnzipFailed;
      break;
    }
    const char* p = buffer;
    zip_int64_t left = read;
    while (left > 0) {
      const ssize_t n = write(fd, p, static_cast<size_t>(left));
      if (n < 0 && errno == EINTR) {
        continue;
      }
      // write() may take fewer bytes than asked, hence the loop. A return of 0 counts as failure,
      // as retrying it could spin forever.
      if (n <= 0) {
        result = UnpackerError::kWriteFailed;
        break;
      }
      p += n;
      left -= n;
    }
    // The break above leaves just the inner loop; this one ends the reading.
    if (result != UnpackerError::kNone) {
      break;
    }
  }
  // close() runs on success and failure alike, and can itself report a delayed write error. An
  // earlier error takes precedence over it.
  if (close(fd) != 0 && result == UnpackerError::kNone) {
    result = UnpackerError::kWriteFailed;
  }
  // Catches data that ended early; data that runs too long was stopped in the loop.
  if (result == UnpackerError::kNone && written != stat.size) {
    result = UnpackerError::kUnzipFailed;
  }
  return result;
}

}  // namespace

const char* UnpackerErrorToString(UnpackerError error) {
  switch (error) {
    case UnpackerError::kNone:
      return "none";
    case UnpackerError::kInvalidFile:
      return "invalid file";
    case UnpackerError::kUnzipFailed:
      return "unzip failed";
    case UnpackerError::kUnsafeEntry:
      return "unsafe entry";
    case UnpackerError::kTooLarge:
      return "too large";
    case UnpackerError::kWriteFailed:
      return "write failed";
  }
  // Reached only by a value outside the enumerators.
  return "unknown";
}

bool IsSafeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    return false;
  }
  std::string_view rest = name;
  // One trailing slash marks a directory and is allowed. With "a//" a slash remains after this,
  // and the empty part behind it is refused.
  if (rest.back() == '/') {
    rest.remove_suffix(1);
  }
  while (true) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    // Whole components are compared, so "a..b" passes while "a/../b" fails at its second part.
    if (part.empty() || part == "." || part == "..") {
      return false;
    }
    if (slash == std::string_view::npos) {
      return true;
    }
    rest.remove_prefix(slash + 1);
  }
}

UnpackerError ValidateArchive(std::string_view zip) {
  ScopedZip archive = OpenArchive(zip);
  if (!archive) {
    return UnpackerError::kUnzipFailed;
  }
  return CheckEntries(archive.get());
}

UnpackerError UnzipArchive(std::string_view zip, const base::FilePath& dest_dir) {
  ScopedZip archive = OpenArchive(zip);
  if (!archive) {
    return UnpackerError::kUnzipFailed;
  }
  // The complete check comes before the first write, so an archive refused here leaves `dest_dir`
  // untouched.
  if (UnpackerError error = CheckEntries(archive.get()); error != UnpackerError::kNone) {
    return error;
  }
  if (!base::DirectoryExists(dest_dir)) {
    return UnpackerError::kWriteFailed;
  }
  const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0) {
      return UnpackerError::kUnzipFailed;
    }
    UnpackerError error = ExtractEntry(archive.get(), static_cast<zip_uint64_t>(i), stat, dest_dir);
    if (error != UnpackerError::kNone) {
      return error;
    }
  }
  return UnpackerError::kNone;
}

UnpackResult UnpackCrx(const base::FilePath& crx_path,
                       const std::vector<std::vector<uint8_t>>& required_key_hashes,
                       const base::FilePath& dest_dir) {
  UnpackResult result;
  std::string contents;
  VerifiedCrx verified;
  // `contents` receives the very bytes that were verified. Unzipping from them, not from the path
  // again, means a file replaced meanwhile has no effect.
  result.verifier_result = VerifyFile(crx_path, required_key_hashes, &verified, &contents);
  if (result.verifier_result != VerifierResult::OK_FULL) {
    result.error = UnpackerError::kInvalidFile;
    return result;
  }
  // The offset cannot exceed the size, because Verify() checked the header length against it, so
  // substr() does not throw.
  result.error = UnzipArchive(std::string_view(contents).substr(verified.archive_offset), dest_dir);
  // The key and id are filled in only after a complete unpack. A package that verifies but holds a
  // bad entry returns OK_FULL in `verifier_result` with an empty `crx_id`.
  if (result.error == UnpackerError::kNone) {
    result.public_key_base64 = std::move(verified.public_key_base64);
    result.crx_id = std::move(verified.crx_id);
  }
  return result;
}

}  // namespace crx_file
