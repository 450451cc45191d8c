#pragma once
// The one error kind for bad data: it names the file, the line and the key, so a broken asset can be
// found and fixed from the message alone ("assets/Settings/foo.yaml:12: key "speed": expected a number").
#include <stdexcept>
#include <string>

namespace Engine::IO {

class DataError : public std::runtime_error {
 public:
  // line 0 means "no line" (a missing file); an empty key means the error is not about one key.
  DataError(std::string file, int line, std::string key, std::string reason);
  // A failure in another file that this one's key led to (a broken asset a template names): the
  // message is the cause's own, then "(needed by file:line: key ...)". file/line/key are the asker's.
  static DataError Caused(const std::string& cause, std::string file, int line, std::string key);

  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& key() const { return key_; }
  const std::string& reason() const { return reason_; }

 private:
  DataError(std::string message, std::string file, int line, std::string key, std::string reason);

  std::string file_;
  int line_;
  std::string key_;
  std::string reason_;
};

}  // namespace Engine::IO
