/*
 * Turns JSON text into a value or an error text on a thread-pool sequence and hands the result to
 * a callback on the calling sequence. ParseJson posts the parse and binds the reply to a weak
 * pointer, which is what silences answers once the decoder is gone. The isolated form reuses that
 * path and lets the callback itself own the decoder.
 */
#include "services/data_decoder/public/cpp/data_decoder.h"

#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"

namespace data_decoder {
namespace {

DataDecoder::ValueOrError ParseJsonOnDecoderSequence(const std::string& json) {
  base::JSONReader::Result result =
      base::JSONReader::ReadAndReturnValueWithError(json, base::JSON_PARSE_RFC);
  // The reader keeps line and column in fields of their own, so passing on the message alone
  // leaves the position out.
  if (!result.has_value()) return base::unexpected(std::move(result.error().message));
  return std::move(*result);
}

void RunAndDeleteDecoder(std::unique_ptr<DataDecoder> decoder,
                         DataDecoder::ValueParseCallback callback,
                         DataDecoder::ValueOrError result) {
  // This runs inside the decoder's own OnParsed, so that method must not touch a member once its
  // callback has run. Deleting first means the decoder is gone before the caller's code starts.
  decoder.reset();
  std::move(callback).Run(std::move(result));
}

}  // namespace

DataDecoder::DataDecoder() : DataDecoder(kDefaultIdleTimeout) {}

DataDecoder::DataDecoder(base::TimeDelta idle_timeout)
    : idle_timeout_(idle_timeout),
      decode_task_runner_(base::ThreadPool::CreateSequencedTaskRunner(
          {base::TaskPriority::USER_VISIBLE, base::TaskShutdownBehavior::SKIP_ON_SHUTDOWN})) {}

DataDecoder::~DataDecoder() { DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_); }

void DataDecoder::ParseJson(const std::string& json, ValueParseCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  decode_task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce(&ParseJsonOnDecoderSequence, json),
      base::BindOnce(&DataDecoder::OnParsed, weak_factory_.GetWeakPtr(), std::move(callback)));
}

void DataDecoder::OnParsed(ValueParseCallback callback, ValueOrError result) {
  std::move(callback).Run(std::move(result));
}

void DataDecoder::ParseJsonIsolated(const std::string& json, ValueParseCallback callback) {
  auto decoder = std::make_unique<DataDecoder>();
  // The pointer is taken before the call because std::move(decoder) in the arguments empties the
  // unique_ptr.
  DataDecoder* raw = decoder.get();
  raw->ParseJson(json, base::BindOnce(&RunAndDeleteDecoder, std::move(decoder),
                                      std::move(callback)));
}

}  // namespace data_decoder
