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
    enum Reason { Missing = 0, Invalid = 1, Corrupted = 2, CannotOpen = 3 };

    FileException(const std::string& fileName, int reason)
        : Exception(fileName + reasonSuffix(reason)), fileName_(fileName) {}
    const std::string& fileName() const { return fileName_; }

  private:
    static const char* reasonSuffix(int reason);
    std::string fileName_;
};
