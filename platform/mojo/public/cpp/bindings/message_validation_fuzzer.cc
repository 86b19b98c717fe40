// Feeds arbitrary bytes to the message header check, the generated request
// and response validators and, where they accept, the readers; and to the
// standalone record readers. Nothing may read outside the input, allocate by
// a count the input names, or crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mojo/public/cpp/bindings/lib/validation_errors.h"
#include "mojo/public/cpp/bindings/message.h"
#include "mojo/public/interfaces/bindings/tests/test_records.mojom.h"
#include "mojo/public/interfaces/bindings/tests/test_records.mojom-pinger-params.h"
#include "mojo/public/interfaces/bindings/tests/typemap_test.mojom.h"

namespace {

template <typename Params>
void ReadParams(mojo::Message& message) {
  mojo::internal::Decoder decoder = message.MakeDecoder();
  Params params;
  (void)mojo::internal::StructCodec<Params>::Read(decoder, message.payload_offset(), &params);
}

void ReadAccepted(mojo::Message& message, bool response) {
  namespace t = mojo::test::internal;
  switch (message.name()) {
    case 0:
      response ? ReadParams<t::Pinger_Ping_ResponseParams>(message)
               : ReadParams<t::Pinger_Ping_Params>(message);
      break;
    case 1:
      if (!response)
        ReadParams<t::Pinger_Fire_Params>(message);
      break;
    case 2:
      response ? ReadParams<t::Pinger_Echo_ResponseParams>(message)
               : ReadParams<t::Pinger_Echo_Params>(message);
      break;
    case 4:
      if (!response)
        ReadParams<t::Pinger_TakeEndpoints_Params>(message);
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    mojo::internal::SwapBadMessageHandler([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  for (bool response : {false, true}) {
    std::vector<mojo::ScopedMessagePipeHandle> handles;
    mojo::MessagePipe pipe;
    handles.push_back(std::move(pipe.handle0));
    handles.push_back(std::move(pipe.handle1));
    mojo::Message message =
        mojo::Message::FromRaw(mojo::RawMessage(std::vector<uint8_t>(data, data + size),
                                                std::move(handles)));
    if (!message.ValidateHeader())
      continue;
    bool accepted = response ? mojo::test::PingerResponseValidator::Accept(&message)
                             : mojo::test::PingerRequestValidator::Accept(&message);
    if (accepted)
      ReadAccepted(message, response);
  }
  mojo::test::EnvelopePtr envelope;
  (void)mojo::test::Envelope::Deserialize(data, size, &envelope);
  mojo::test::TextsPtr texts;
  (void)mojo::test::Texts::Deserialize(data, size, &texts);
  // Records with native types: values, URLs, origins, paths, UTF-16.
  mojo::test::typemaps::HolderPtr holder;
  (void)mojo::test::typemaps::Holder::Deserialize(data, size, &holder);
  return 0;
}
