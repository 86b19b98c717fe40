#include "services/network/upload_body_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "gtest/gtest.h"
#include "net/base/net_errors.h"

namespace network {
namespace {

// Reads everything `capacity` bytes at a time; the error when one comes.
std::string ReadBodyInPieces(UploadBodyReader& reader, size_t capacity, int* error) {
  std::string all;
  std::vector<char> buffer(capacity);
  *error = net::OK;
  while (true) {
    const int64_t got = reader.Read(buffer.data(), capacity);
    if (got < 0) {
      *error = static_cast<int>(got);
      return all;
    }
    if (got == 0) return all;
    all.append(buffer.data(), static_cast<size_t>(got));
  }
}

class UploadBodyReaderTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    file_ = dir_.GetPath().Append("data.bin");
    for (int i = 0; i < 100000; ++i) content_.push_back(static_cast<char>('a' + i % 26));
    ASSERT_TRUE(base::WriteFile(file_, content_));
  }

  base::ScopedTempDir dir_;
  base::FilePath file_;
  std::string content_;
};

// Bytes and file ranges come out in order whatever piece sizes the sender
// asks for, and a rewound reader yields the same body again.
TEST_F(UploadBodyReaderTest, BytesAndFileRangesReadInOrderAtEveryPieceSize) {
  auto body = base::MakeRefCounted<ResourceRequestBody>();
  body->AppendBytes("head:");
  body->AppendFileRange(file_, 0, 10);
  body->AppendBytes("|");
  body->AppendBytes("mid|");  // Joins the piece before it.
  body->AppendFileRange(file_, 99990, 10);
  body->AppendFileRange(file_, 5, 0);
  body->AppendFileRange(file_, 1234, 70000);
  body->AppendBytes(":tail");
  // A link is followed unless the range says otherwise.
  const base::FilePath link = dir_.GetPath().Append("link");
  ASSERT_EQ(0, symlink(file_.value().c_str(), link.value().c_str()));
  body->AppendFileRange(link, 0, 3);
  const std::string expected = "head:" + content_.substr(0, 10) + "|mid|" +
                               content_.substr(99990, 10) + content_.substr(1234, 70000) +
                               ":tail" + content_.substr(0, 3);
  EXPECT_EQ(expected.size(), body->size());
  EXPECT_EQ(8u, body->elements().size());
  EXPECT_TRUE(body->has_file_ranges());
  EXPECT_EQ("head:|mid|:tail", body->bytes());

  for (size_t capacity : {size_t{1}, size_t{3}, size_t{7}, size_t{4096}, size_t{65536},
                          size_t{1} << 20}) {
    SCOPED_TRACE(capacity);
    UploadBodyReader reader(body);
    int error = 0;
    EXPECT_EQ(expected, ReadBodyInPieces(reader, capacity, &error));
    EXPECT_EQ(net::OK, error);
    reader.Rewind();
    EXPECT_EQ(expected, ReadBodyInPieces(reader, capacity, &error));
  }
  std::string all;
  EXPECT_EQ(net::OK, UploadBodyReader::ReadAll(body, expected.size(), &all));
  EXPECT_EQ(expected, all);
  EXPECT_EQ(net::ERR_FILE_TOO_BIG, UploadBodyReader::ReadAll(body, expected.size() - 1, &all));
  EXPECT_EQ("", all);
}

// A file that is not as it was when the body was built fails the read,
// never sends other bytes in its place.
TEST_F(UploadBodyReaderTest, AFileThatIsGoneOrChangedFailsTheRead) {
  const base::FilePath fifo = dir_.GetPath().Append("fifo");
  ASSERT_EQ(0, mkfifo(fifo.value().c_str(), 0600));
  const base::FilePath link = dir_.GetPath().Append("link");
  ASSERT_EQ(0, symlink(file_.value().c_str(), link.value().c_str()));
  struct Case {
    const char* name;
    base::FilePath path;
    uint64_t offset;
    uint64_t length;
    int error;
    bool follow_link = true;
  } cases[] = {
      {"a link where none may be", link, 0, 10, net::ERR_UPLOAD_FILE_CHANGED, false},
      {"missing", dir_.GetPath().Append("missing.bin"), 0, 10, net::ERR_FILE_NOT_FOUND},
      {"below a file", file_.Append("x"), 0, 10, net::ERR_FILE_NOT_FOUND},
      {"past the end", file_, 99995, 10, net::ERR_UPLOAD_FILE_CHANGED},
      {"offset past the end", file_, 200000, 1, net::ERR_UPLOAD_FILE_CHANGED},
      {"a folder", dir_.GetPath(), 0, 1, net::ERR_UPLOAD_FILE_CHANGED},
      {"a pipe", fifo, 0, 1, net::ERR_UPLOAD_FILE_CHANGED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto body = base::MakeRefCounted<ResourceRequestBody>();
    body->AppendBytes("before");
    body->AppendFileRange(c.path, c.offset, c.length, c.follow_link);
    UploadBodyReader reader(body);
    int error = 0;
    // The bytes before the file go out; nothing of or after it does.
    EXPECT_EQ("before", ReadBodyInPieces(reader, 4096, &error));
    EXPECT_EQ(c.error, error);
  }
}

// A file found by a folder walk is read through the folder without
// following a link anywhere below it: a sub-folder (or the file) swapped for
// a link after the walk fails the read instead of sending what lies outside.
TEST_F(UploadBodyReaderTest, ALinkBelowTheFolderOfAWalkFailsTheRead) {
  const base::FilePath folder = dir_.GetPath().Append("chosen");
  const base::FilePath outside = dir_.GetPath().Append("outside");
  for (const base::FilePath& path : {folder.Append("sub/deeper"), outside.Append("deeper")}) {
    ASSERT_TRUE(base::CreateDirectory(path));
  }
  ASSERT_TRUE(base::WriteFile(folder.Append("sub/deeper/file.txt"), "inside"));
  ASSERT_TRUE(base::WriteFile(outside.Append("deeper/file.txt"), "SECRET"));
  ASSERT_TRUE(base::WriteFile(outside.Append("file.txt"), "SECRET"));
  const base::FilePath file = folder.Append("sub/deeper/file.txt");
  auto read = [&](const base::FilePath& below, const base::FilePath& path, int* error) {
    auto body = base::MakeRefCounted<ResourceRequestBody>();
    body->AppendFileRange(path, 0, 6, /*follow_link=*/false, below);
    UploadBodyReader reader(body);
    return ReadBodyInPieces(reader, 4096, error);
  };
  int error = 0;
  // As walked: read through the folder.
  EXPECT_EQ("inside", read(folder, file, &error));
  EXPECT_EQ(net::OK, error);
  // A path that does not lie below the folder, or climbs out of it.
  EXPECT_EQ("", read(folder, outside.Append("file.txt"), &error));
  EXPECT_EQ(net::ERR_ACCESS_DENIED, error);
  EXPECT_EQ("", read(folder, folder.Append("sub/../../outside/file.txt"), &error));
  EXPECT_EQ(net::ERR_ACCESS_DENIED, error);
  // The sub-folder swapped for a link to a folder outside with the same
  // names below it.
  ASSERT_TRUE(base::DeletePathRecursively(folder.Append("sub")));
  ASSERT_EQ(0, symlink(outside.value().c_str(), folder.Append("sub").value().c_str()));
  EXPECT_EQ("", read(folder, file, &error));
  EXPECT_EQ(net::ERR_UPLOAD_FILE_CHANGED, error);
  // Without the folder only the file itself is checked, and the link on the
  // way is followed: what the folder closes.
  EXPECT_EQ("SECRET", read(base::FilePath(), file, &error));
  // The folder itself may be reached through a link (it is opened as given).
  const base::FilePath folder_link = dir_.GetPath().Append("chosen_link");
  ASSERT_EQ(0, symlink(folder.value().c_str(), folder_link.value().c_str()));
  ASSERT_TRUE(base::WriteFile(folder.Append("top.txt"), "topped"));
  EXPECT_EQ("topped", read(folder_link, folder_link.Append("top.txt"), &error));
  EXPECT_EQ(net::OK, error);
}

// A file cut short while it is being sent ends the read with an error
// instead of a short body.
TEST_F(UploadBodyReaderTest, AFileCutShortWhileSendingFailsTheRead) {
  auto body = base::MakeRefCounted<ResourceRequestBody>();
  body->AppendFileRange(file_, 0, content_.size());
  UploadBodyReader reader(body);
  std::vector<char> buffer(1000);
  ASSERT_EQ(1000, reader.Read(buffer.data(), buffer.size()));
  ASSERT_EQ(0, truncate(file_.value().c_str(), 1500));
  ASSERT_EQ(500, reader.Read(buffer.data(), buffer.size()));
  EXPECT_EQ(net::ERR_UPLOAD_FILE_CHANGED, reader.Read(buffer.data(), buffer.size()));
}

TEST_F(UploadBodyReaderTest, AnEmptyOrAbsentBodyReadsAsNothing) {
  UploadBodyReader absent(nullptr);
  char byte = 0;
  EXPECT_EQ(0u, absent.size());
  EXPECT_EQ(0, absent.Read(&byte, 1));
  UploadBodyReader empty(base::MakeRefCounted<ResourceRequestBody>());
  EXPECT_EQ(0, empty.Read(&byte, 1));
}

}  // namespace
}  // namespace network
