// The failures of programming contracts that game code raises. The engine
// catches them at the message boundary and logs them with the object's path;
// expected conditions are logged through DebugLogger instead.
#pragma once

#include <stdexcept>
#include <string>

namespace game {

// A required object is missing or destroyed.
class NullReferenceError : public std::logic_error {
public:
    explicit NullReferenceError(const std::string& what) : std::logic_error(what) {}
};

// A value is not of the type the caller needs.
class InvalidCastError : public std::logic_error {
public:
    explicit InvalidCastError(const std::string& what) : std::logic_error(what) {}
};

// The operation is not available on this object (for example a setter of a
// value that is fixed after construction).
class NotSupportedError : public std::logic_error {
public:
    explicit NotSupportedError(const std::string& what) : std::logic_error(what) {}
};

// A required argument is missing; names the parameter.
class ArgumentNullError : public std::invalid_argument {
public:
    ArgumentNullError(std::string parameterName, const std::string& message)
        : std::invalid_argument(message), parameterName_(std::move(parameterName)) {}
    const std::string& parameterName() const { return parameterName_; }

private:
    std::string parameterName_;
};

// An argument lies outside the range the operation accepts; names the parameter.
class ArgumentOutOfRangeError : public std::out_of_range {
public:
    ArgumentOutOfRangeError(std::string parameterName, const std::string& message)
        : std::out_of_range(message), parameterName_(std::move(parameterName)) {}
    const std::string& parameterName() const { return parameterName_; }

private:
    std::string parameterName_;
};

// A text does not have the shape the operation needs.
class FormatError : public std::invalid_argument {
public:
    explicit FormatError(const std::string& what) : std::invalid_argument(what) {}
};

// A key is given twice where each may appear once.
class DuplicateKeyError : public std::invalid_argument {
public:
    explicit DuplicateKeyError(const std::string& what) : std::invalid_argument(what) {}
};

}  // namespace game
