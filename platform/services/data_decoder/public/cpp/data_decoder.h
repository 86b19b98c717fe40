// DataDecoder: parses untrusted data (JSON from the network or from pages)
// away from the calling sequence and answers there.
//
// The decoding runs on a sequence of the thread pool that belongs to the
// decoder; parses of one decoder are done one after another and answered in
// order. Destroying the decoder drops the answers still pending (their
// callbacks never run). ParseJsonIsolated uses a decoder of its own that
// lives until it has answered.
//
// Lives on the sequence that made it.
#ifndef SERVICES_DATA_DECODER_PUBLIC_CPP_DATA_DECODER_H_
#define SERVICES_DATA_DECODER_PUBLIC_CPP_DATA_DECODER_H_

#include <string>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/sequence_checker.h"
#include "base/time/time.h"
#include "base/types/expected.h"
#include "base/values.h"

namespace base {
class SequencedTaskRunner;
}

namespace data_decoder {

class DataDecoder {
 public:
  // The decoded value, or a text that says why decoding failed.
  using ValueOrError = base::expected<base::Value, std::string>;
  using ValueParseCallback = base::OnceCallback<void(ValueOrError)>;

  // How long an unused decoder keeps its resources.
  static constexpr base::TimeDelta kDefaultIdleTimeout = base::Seconds(5);

  DataDecoder();
  explicit DataDecoder(base::TimeDelta idle_timeout);
  DataDecoder(const DataDecoder&) = delete;
  DataDecoder& operator=(const DataDecoder&) = delete;
  ~DataDecoder();

  // Parses standard JSON (RFC 8259; no comments, no trailing commas). The
  // error text is the reader's message without its position.
  void ParseJson(const std::string& json, ValueParseCallback callback);

  // As ParseJson, with a decoder made for this one call.
  static void ParseJsonIsolated(const std::string& json, ValueParseCallback callback);

 private:
  void OnParsed(ValueParseCallback callback, ValueOrError result);

  const base::TimeDelta idle_timeout_;
  scoped_refptr<base::SequencedTaskRunner> decode_task_runner_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<DataDecoder> weak_factory_{this};
};

}  // namespace data_decoder

#endif  // SERVICES_DATA_DECODER_PUBLIC_CPP_DATA_DECODER_H_
