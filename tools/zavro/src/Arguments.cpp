/*
 * Splits a sub-command's words into positional arguments and options, matching options against a
 * table the caller supplies. Every occurrence of an option is kept, in order, in a multimap, so
 * value() can return the last one and values() all of them.
 */
#include "Arguments.h"

#include <algorithm>
#include <iterator>

#include "CliTexts.h"

namespace zavro::cli {

std::optional<Arguments> Arguments::parse(std::span<const std::string_view> args,
                                          std::span<const Option> options, std::string& error) {
    Arguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Only words starting with "--" are options, so a single-dash word such as "-x" is
        // positional. After "--", every word is positional, including another "--".
        if (optionsEnded || !arg.starts_with("--") || arg == "-") {
            parsed.m_positional.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Everything after the first '=' is the value, so "--a=b=c" gives option a the value
        // "b=c".
        std::string_view name = arg.substr(2);
        std::optional<std::string_view> inlineValue;
        if (const std::size_t equals = name.find('='); equals != std::string_view::npos) {
            inlineValue = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const auto option = std::find_if(options.begin(), options.end(),
                                         [&](const Option& o) { return o.name == name; });
        // On any failure, error holds the message and the partly parsed result is discarded.
        if (option == options.end()) {
            error = cliFormat(ids::UnknownLongOption, name);
            return std::nullopt;
        }
        if (!option->takesValue) {
            if (inlineValue) {
                error = cliFormat(ids::OptionTakesNoValue, name);
                return std::nullopt;
            }
            // A flag gets an empty value so that has() finds it.
            parsed.m_values.emplace(std::string(name), "");
        } else if (inlineValue) {
            parsed.m_values.emplace(std::string(name), std::string(*inlineValue));
        } else if (i + 1 < args.size()) {
            parsed.m_values.emplace(std::string(name), std::string(args[++i]));
        } else {
            error = cliFormat(ids::OptionNeedsValue, name);
            return std::nullopt;
        }
    }
    return parsed;
}

std::optional<std::string> Arguments::value(std::string_view name) const {
    const auto [first, last] = m_values.equal_range(std::string(name));
    if (first == last)
        return std::nullopt;
    // multimap::emplace puts a new entry after any existing ones with the same key, so the end of
    // the range holds the occurrence given last.
    return std::prev(last)->second;
}

std::vector<std::string> Arguments::values(std::string_view name) const {
    std::vector<std::string> out;
    const auto [first, last] = m_values.equal_range(std::string(name));
    for (auto it = first; it != last; ++it)
        out.push_back(it->second);
    return out;
}

}  // namespace zavro::cli
