#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <variant>

namespace stelvane {

// A run-time failure as the user sees it in the standard error box:
// its description and its number. The numbers follow the classic BASIC
// run-time error codes, which users of the program quote in support mail.
struct AppError
{
    enum Code : int
    {
        InvalidArgument = 5,
        Overflow = 6,
        TypeMismatch = 13,
        FileNotFound = 53,
        InputPastEnd = 62,
        PathAccess = 75,
        PathNotFound = 76,
        DatabaseError = 3000,
    };

    int number = 0;
    QString description;

    static AppError make(Code code, QString text) { return {code, std::move(text)}; }

    // The failures with the runtime's own words.
    static AppError typeMismatch() { return {TypeMismatch, QStringLiteral("Type mismatch")}; }
    static AppError overflow() { return {Overflow, QStringLiteral("Overflow")}; }
    static AppError invalidArgument()
    {
        return {InvalidArgument, QStringLiteral("Invalid procedure call or argument")};
    }
    static AppError inputPastEnd()
    {
        return {InputPastEnd, QStringLiteral("Input past end of file")};
    }
    // A record-set command with no row to work on (an empty list).
    static AppError noCurrentRecord()
    {
        return {DatabaseError, QStringLiteral("No current record")};
    }
};

// A value or the reason it could not be had.
template <typename T> class Result
{
public:
    Result(T value) : m_data(std::move(value)) {}
    Result(AppError error) : m_data(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_data); }
    explicit operator bool() const { return ok(); }

    T& value() { return std::get<T>(m_data); }
    const T& value() const { return std::get<T>(m_data); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() { return value(); }

    const AppError& error() const { return std::get<AppError>(m_data); }

private:
    std::variant<T, AppError> m_data;
};

// Success or the reason for a failure.
using Status = std::optional<AppError>;

} // namespace stelvane
