// The program's exception types. Each carries the exact text that the error box shows; only
// the application frame turns them into a message. The class names follow the toolkit the
// program's behaviour was first described for, so a reader can match an error to its cause.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace glyphora {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const noexcept { return message_; }

private:
    std::string message_;
};

// A silent abort: the application frame drops it without a report.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

// A failure of the stream or file behind it. message() is the window's text; a failure on a
// named file also carries its name and the system's error number (errno), which the
// command-line programs word as their own (core/file_error.h).
class EStreamError : public Exception {
public:
    explicit EStreamError(std::string message, std::string path = {}, int systemError = 0)
        : Exception(std::move(message)), path_(std::move(path)), systemError_(systemError) {}
    // The file concerned; empty when the failure names none.
    const std::string& path() const noexcept { return path_; }
    // The errno value of the failing call; 0 when none is known.
    int systemError() const noexcept { return systemError_; }

private:
    std::string path_;
    int systemError_;
};

class EFOpenError : public EStreamError {
public:
    explicit EFOpenError(const std::string& path)
        : EStreamError("Cannot open file " + path, path) {}
};

class EFCreateError : public EStreamError {
public:
    explicit EFCreateError(const std::string& path, int systemError = 0)
        : EStreamError("Cannot create file " + path, path, systemError) {}
};

// A save through a link that another user made in a folder everyone writes to (as /tmp):
// following it would let that user choose which of our files is overwritten.
class EUntrustedLink : public EStreamError {
public:
    static constexpr const char* kReason = "it is a link that another user made in a shared folder";
    explicit EUntrustedLink(const std::string& path)
        : EStreamError("Cannot create file " + path + ": " + kReason, path) {}
};

class EReadError : public EStreamError {
public:
    EReadError() : EStreamError("Stream read error") {}
};

class EWriteError : public EStreamError {
public:
    explicit EWriteError(std::string path = {}, int systemError = 0)
        : EStreamError("Stream write error", std::move(path), systemError) {}
};

class EInvalidGraphic : public Exception {
public:
    EInvalidGraphic() : Exception("Bitmap image is not valid") {}
};

// A failure of the operating system, reported with its numeric code and the system's text.
class EOSError : public Exception {
public:
    EOSError(std::uint32_t code, const std::string& systemText)
        : Exception("Win32 Error.  Code: " + std::to_string(code) + ".\n" + systemText),
          code_(code) {}
    std::uint32_t code() const noexcept { return code_; }

    // The one system failure the picture loader reports: a bitmap too large to hold.
    static constexpr std::uint32_t kNotEnoughMemory = 8;
    static EOSError notEnoughMemory() {
        return EOSError(kNotEnoughMemory,
                        "Not enough memory resources are available to process this command.");
    }

private:
    std::uint32_t code_;
};

class EOutOfResources : public Exception {
    using Exception::Exception;
};

class EInvalidOperation : public Exception {
    using Exception::Exception;
};

class ERegistryException : public Exception {
    using Exception::Exception;
};

// A stored value of another type than the one asked for.
class EInvalidDataType : public ERegistryException {
    using ERegistryException::ERegistryException;
};

} // namespace glyphora
