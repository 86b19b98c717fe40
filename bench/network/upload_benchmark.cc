// A 32 MiB file sent as an upload body: read as a file range in the
// pieces the network worker asks for, or read whole into memory and copied
// into the body text the way in-memory bodies are made.
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "benchmark/benchmark.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/upload_body_reader.h"

namespace {

constexpr size_t kFileSize = 32 * 1024 * 1024;
// What the network worker reads at a time.
constexpr size_t kPieceSize = 64 * 1024;

class UploadFile {
 public:
  UploadFile() {
    if (!dir_.CreateUniqueTempDir()) return;
    path_ = dir_.GetPath().Append("upload.bin");
    std::string content(kFileSize, 'x');
    if (!base::WriteFile(path_, content)) path_ = base::FilePath();
  }
  const base::FilePath& path() const { return path_; }

 private:
  base::ScopedTempDir dir_;
  base::FilePath path_;
};

const UploadFile& File() {
  static const UploadFile* file = new UploadFile();
  return *file;
}

void BM_FileRangeReadAsSent(benchmark::State& state) {
  if (File().path().empty()) {
    state.SkipWithError("no temporary file");
    return;
  }
  auto body = base::MakeRefCounted<network::ResourceRequestBody>();
  body->AppendBytes("--boundary\r\nContent-Type: application/octet-stream\r\n\r\n");
  body->AppendFileRange(File().path(), 0, kFileSize);
  body->AppendBytes("\r\n--boundary--\r\n");
  std::vector<char> piece(kPieceSize);
  for (auto _ : state) {
    network::UploadBodyReader reader(body);
    int64_t total = 0;
    for (int64_t got; (got = reader.Read(piece.data(), piece.size())) > 0;) total += got;
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * body->size());
}
BENCHMARK(BM_FileRangeReadAsSent)->Unit(benchmark::kMillisecond);

void BM_FileReadIntoMemoryThenCopied(benchmark::State& state) {
  if (File().path().empty()) {
    state.SkipWithError("no temporary file");
    return;
  }
  for (auto _ : state) {
    std::string data;
    if (!base::ReadFileToString(File().path(), &data)) {
      state.SkipWithError("read failed");
      return;
    }
    std::string body = "--boundary\r\nContent-Type: application/octet-stream\r\n\r\n";
    body += data;
    body += "\r\n--boundary--\r\n";
    benchmark::DoNotOptimize(body.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (kFileSize + 70));
}
BENCHMARK(BM_FileReadIntoMemoryThenCopied)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
