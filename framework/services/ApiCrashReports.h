#pragma once
// Crash reports through the web API: a report of a condition and its stack trace, and comments
// added to an earlier report.
#include <string>

#include "framework/services/Api.h"

namespace Kestro::Api {

class Exceptions {
 public:
  struct CreateResponse {
    int id = 0;
  };
  struct Methods {
    static constexpr const char* create = "exceptions.create";
    static constexpr const char* update = "exceptions.update";
  };

  // Sends "build" (the build record's id), "condition" and "trace"; the answer is read as JSON.
  // Fails at once when there is no build record.
  static Services::Pending<CreateResponse> Create(const std::string& condition, const std::string& stackTrace);
  static Services::Pending<std::string> Update(int id, const std::string& comment);
};

}  // namespace Kestro::Api
