#pragma once
// What a failed API call reports. ResponseException: the answer could not be read (the address is
// shown with the token's value masked, since messages end up in logs). RequestException: the
// server answered with an error record, whose message it carries unchanged.
#include <string>

#include "framework/core/Exceptions.h"

namespace Kestro::Api {

class ResponseException : public Kestro::Exceptions::Exception {
 public:
  ResponseException(const std::string& address, const std::string& content);
  static std::string MakeMessage(const std::string& address, const std::string& content);
  const std::string& content() const { return content_; }

 private:
  std::string content_;
};

class RequestException : public Kestro::Exceptions::Exception {
 public:
  explicit RequestException(const std::string& message) : Kestro::Exceptions::Exception(message) {}
};

// The transfer itself failed (no connection, time-out) or could not be made (no address set).
class ConnectionException : public Kestro::Exceptions::Exception {
 public:
  explicit ConnectionException(const std::string& message) : Kestro::Exceptions::Exception(message) {}
};

}  // namespace Kestro::Api
