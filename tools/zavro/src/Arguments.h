#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zavro::cli {

// A sub-command's arguments: options ("--name VALUE" or "--name=VALUE", or flags) may stand
// before, between or after the positional arguments; "--" ends the options.
class Arguments {
public:
    struct Option {
        std::string_view name;  // without the dashes
        bool takesValue;
    };

    // Fails with a message for an unknown option or a missing value.
    static std::optional<Arguments> parse(std::span<const std::string_view> args,
                                          std::span<const Option> options, std::string& error);

    [[nodiscard]] const std::vector<std::string>& positional() const noexcept {
        return m_positional;
    }
    [[nodiscard]] bool has(std::string_view name) const {
        return m_values.contains(std::string(name));
    }
    // The option's value (its last one, when given more than once).
    [[nodiscard]] std::optional<std::string> value(std::string_view name) const;
    // Every value of an option given more than once, in order.
    [[nodiscard]] std::vector<std::string> values(std::string_view name) const;

private:
    std::vector<std::string> m_positional;
    std::multimap<std::string, std::string> m_values;
};

}  // namespace zavro::cli
