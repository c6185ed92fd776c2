#pragma once

#include <string>

// Fatal start-up and file problems. The message always begins with
// "Exception: ".
class Exception {
  public:
    explicit Exception(const std::string& text) : text_("Exception: " + text) {}
    virtual ~Exception() = default;
    virtual const char* message() const { return text_.c_str(); }

  private:
    std::string text_;
};

class FileException : public Exception {
  public:
    // Any other code gives no suffix.
    enum Reason : int { Missing, Invalid, Corrupted, CannotOpen };

    FileException(const std::string& fileName, Reason reason)
        : Exception(fileName + reasonSuffix(reason)), fileName_(fileName) {}
    const std::string& fileName() const { return fileName_; }

  private:
    static const char* reasonSuffix(Reason reason);
    std::string fileName_;
};
