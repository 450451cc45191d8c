/*
 * Builds the message for an unreadable answer, masking the token in the address, while the answer
 * text is added as received and also kept on its own.
 */
#include "framework/services/ApiErrors.h"

namespace Kestro::Api {

namespace {

// The token authenticates the caller; it is kept out of messages.
std::string MaskToken(std::string address) {
  const std::size_t query = address.find('?');
  if (query == std::string::npos) return address;
  // Here at stands on the separator before a parameter. In "?token=abc&x=1", abc becomes ***, and
  // end moves to key + 9, just past "token=***", because the replacement may change the length. An
  // empty token is left as it is.
  for (std::size_t at = query; at < address.size();) {
    const std::size_t key = at + 1;
    std::size_t end = address.find('&', key);
    if (end == std::string::npos) end = address.size();
    if (address.compare(key, 6, "token=") == 0 && end > key + 6) {
      address.replace(key + 6, end - key - 6, "***");
      end = key + 9;
    }
    at = end;
  }
  return address;
}

}  // namespace

std::string ResponseException::MakeMessage(const std::string& address, const std::string& content) {
  return "API response cannot be processed.\nPlease review your request:\nRequested path: " + MaskToken(address) +
         "\nResponse content: " + content;
}

ResponseException::ResponseException(const std::string& address, const std::string& content)
    : Kestro::Exceptions::Exception(MakeMessage(address, content)), content_(content) {}

}  // namespace Kestro::Api
