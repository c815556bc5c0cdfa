#pragma once

#include <exception>
#include <string>

namespace vcl {

// The root of the platform's exceptions: a message for the error box, in UTF-8.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A resource the executable does not hold.
class EResNotFound : public Exception {
    using Exception::Exception;
};

// Errors of reading a stored layout.
class EFilerError : public Exception {
    using Exception::Exception;
};

// A stored layout that is malformed, cut short, or names what its classes do not have.
class EReadError : public EFilerError {
    using EFilerError::EFilerError;
};

// A class name that no registered component class has.
class EClassNotFound : public EFilerError {
    using EFilerError::EFilerError;
};

// A value that a property cannot take; the reader adds where it was found.
class EPropertyError : public Exception {
    using Exception::Exception;
};

// A drawing resource that could not be had.
class EOutOfResources : public Exception {
    using Exception::Exception;
};

} // namespace vcl
