/*
 * Walks the arguments once from left to right, matching options against the caller's table and
 * passing each option or plain argument to a handler as soon as it is read. The first problem,
 * found here or returned by a handler, ends the walk, so handlers may already have run for earlier
 * arguments when a problem comes back. Nothing is kept between calls.
 */
#include "core/command_line.h"

#include <algorithm>

namespace glyphora::cli {

std::optional<std::string> parseArguments(std::span<const std::string_view> args,
                                          std::span<const OptionSpec> options,
                                          const OptionHandler& onOption,
                                          const ArgumentHandler& onArgument) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnded || !arg.starts_with('-') || arg == "-") {
            if (auto problem = onArgument(arg))
                return problem;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }

        const OptionSpec* spec = nullptr;
        std::optional<std::string_view> value;
        if (arg.starts_with("--")) {
            // Only the first '=' splits: "--output=a=b" gives the name "--output" and the value
            // "a=b". Without one, eq is npos and the name is the whole argument.
            const std::size_t eq = arg.find('=');
            const std::string_view name = arg.substr(0, eq);
            const auto found =
                std::find_if(options.begin(), options.end(),
                             [&](const OptionSpec& o) { return o.longName == name; });
            // A value given to an option that takes none leaves spec null, so "--help=x" is
            // reported whole as an unknown option.
            if (found != options.end() && (eq == std::string_view::npos || found->takesValue)) {
                spec = &*found;
                if (eq != std::string_view::npos)
                    value = arg.substr(eq + 1);
            }
        } else if (arg.size() >= 2) {
            const auto found =
                std::find_if(options.begin(), options.end(), [&](const OptionSpec& o) {
                    return o.shortName != 0 && o.shortName == arg[1];
                });
            // One-letter options cannot be joined: "-ofile" is "-o" with the value "file", but
            // "-ab" is unknown when "-a" takes no value.
            if (found != options.end() && (arg.size() == 2 || found->takesValue)) {
                spec = &*found;
                if (arg.size() > 2)
                    value = arg.substr(2);
                // "-o=x.png" is "--output=x.png" misremembered: taken as written it would make a
                // file named "=x.png", and taken as meant it would hide the mistake from the
                // next program that reads "=" as part of the value.
                if (value && value->starts_with('=')) {
                    const std::string given(value->substr(1));
                    return "option '" + std::string(arg.substr(0, 2)) +
                           "' takes its value without '=': " + std::string(arg.substr(0, 2)) + " " +
                           given + " or " + std::string(found->longName) + "=" + given;
                }
            }
        }
        if (!spec)
            return "unknown option '" + std::string(arg) + "'";

        // "--output=" has a value, the empty one, so it does not count as missing.
        if (spec->takesValue && !value) {
            if (i + 1 == args.size())
                return "option '" + std::string(spec->longName) + "' needs " +
                       std::string(spec->missingValue);
            // The next argument is taken as it stands, even "--" or one that looks like an option,
            // and the loop then steps over it.
            value = args[++i];
        }
        if (auto problem = onOption(spec->longName, value.value_or(std::string_view())))
            return problem;
    }
    return std::nullopt;
}

} // namespace glyphora::cli
