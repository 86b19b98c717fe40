// Feeds one input to an interface's validators and readers, as a fuzz target
// of a generated module does:
//
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
//     mojo::test::FuzzInterfaceMessage<zelko_shields::mojom::DataHandler>(data, size);
//     return 0;
//   }
//
// The input is taken as a whole message (with two attached pipe handles);
// a request that passes validation is read into its native parameters.
#ifndef MOJO_PUBLIC_CPP_TEST_SUPPORT_INTERFACE_FUZZING_H_
#define MOJO_PUBLIC_CPP_TEST_SUPPORT_INTERFACE_FUZZING_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mojo/public/cpp/bindings/lib/validation_errors.h"
#include "mojo/public/cpp/bindings/message.h"

namespace mojo::test {

inline Message FuzzMessageFrom(const uint8_t* data, size_t size) {
  std::vector<ScopedMessagePipeHandle> handles;
  MessagePipe pipe;
  handles.push_back(std::move(pipe.handle0));
  handles.push_back(std::move(pipe.handle1));
  return Message::FromRaw(RawMessage(std::vector<uint8_t>(data, data + size), std::move(handles)));
}

template <typename Interface>
void FuzzInterfaceMessage(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    internal::SwapBadMessageHandler([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  {
    Message message = FuzzMessageFrom(data, size);
    if (message.ValidateHeader() && Interface::RequestValidator_::Accept(&message) &&
        !internal::IsControlMessage(message)) {
      typename Interface::Stub_ stub;  // no sink: the parameters are read, nothing is called
      if (message.has_flag(Message::kFlagExpectsResponse))
        (void)stub.AcceptWithResponder(&message, nullptr);
      else
        (void)stub.Accept(&message);
    }
  }
  Message reply = FuzzMessageFrom(data, size);
  if (reply.ValidateHeader())
    (void)Interface::ResponseValidator_::Accept(&reply);
}

}  // namespace mojo::test

#endif  // MOJO_PUBLIC_CPP_TEST_SUPPORT_INTERFACE_FUZZING_H_
