// The one reader of command lines that both programs use: long options with their value as the
// next argument or after "=", one-letter options with theirs as the next argument or the rest of
// the argument (but never after "=": "-o=x" is refused, not read as "=x"), "--" to end the
// options, and "-" alone as an argument. Each program says which
// options it has and what each means; the reading and its messages are the same for both.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace glyphora::cli {

struct OptionSpec {
    // "--output"; the name each option is reported by.
    std::string_view longName;
    // 'o' for "-o", or 0 for none.
    char shortName = 0;
    bool takesValue = false;
    // Completes "option '--output' needs ..." when the value is missing.
    std::string_view missingValue = "a value";
};

// Called for each option met, by its long name, with its value if it takes one; returns a
// problem to stop the reading, or nullopt to go on.
using OptionHandler =
    std::function<std::optional<std::string>(std::string_view name, std::string_view value)>;
// Called for each argument that is not an option.
using ArgumentHandler = std::function<std::optional<std::string>(std::string_view argument)>;

// Reads args (those after the program's name) in order. Returns the first problem: an unknown
// option ("unknown option '--x'"), a missing value ("option '--output' needs a value"), a short
// option's value after "=" ("option '-o' takes its value without '=': -o x or --output=x"), or
// what a handler returned; nullopt when the whole line was read.
std::optional<std::string> parseArguments(std::span<const std::string_view> args,
                                          std::span<const OptionSpec> options,
                                          const OptionHandler& onOption,
                                          const ArgumentHandler& onArgument);

} // namespace glyphora::cli
