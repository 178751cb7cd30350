/*
 * Turns an error code into text for a caller's buffer. Codes in a sorted table map to string
 * resources; other codes get the system's message, or a generic unknown-error text when the system
 * has none.
 */
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/CoreExports.h"
#include "core/CoreStrings.h"
#include "platform/base/ErrorMessages.h"
#include "support/Texts.h"

namespace {

struct ErrorText {
    std::uint32_t code;
    std::uint32_t string;
};

// Sorted by code. Codes from 12004 are the system's own transfer codes.
constexpr ErrorText kErrorTexts[] = {
    {2, 4404},     {3, 4406},     {4, 4408},     {5, 4409},     {6, 4410},    {7, 4411},
    {8, 4412},     {14, 4413},    {15, 4414},    {16, 4415},    {18, 4416},   {19, 4417},
    {20, 4418},    {21, 4419},    {22, 4420},    {26, 4421},    {29, 4422},   {30, 4423},
    {32, 4444},    {38, 4424},    {39, 4455},    {50, 4452},    {67, 4447},   {80, 4426},
    {82, 4427},    {85, 4428},    {86, 4445},    {111, 4429},   {112, 4455},  {123, 4430},
    {144, 4431},   {145, 4432},   {146, 4433},   {147, 4434},   {161, 4435},  {167, 4436},
    {170, 4448},   {183, 4437},   {206, 4438},   {208, 4439},   {267, 4440},  {1200, 4446},
    {1202, 4450},  {1203, 4451},  {1222, 4452},  {1223, 4449},  {2250, 4454}, {2404, 4453},
    {12004, 4443}, {12005, 4443}, {12006, 4405}, {12007, 4441},
};

}  // namespace

int ZShellGetErrorString(std::uint32_t code, char16_t* buffer, std::uint32_t size) noexcept {
    if (!buffer || size == 0)
        return 0;
    buffer[0] = u'\0';
    // lower_bound needs kErrorTexts sorted by code; an entry out of order breaks the search.
    const auto found =
        std::lower_bound(std::begin(kErrorTexts), std::end(kErrorTexts), code,
                         [](const ErrorText& e, std::uint32_t c) { return e.code < c; });
    zavro::WString text;
    // Only an exact match uses the table; several codes may share one string.
    if (found != std::end(kErrorTexts) && found->code == code) {
        text = zavro::support::loadText(found->string);
    } else {
        text = zavro::systemErrorMessage(code).value_or(
            zavro::support::loadText(zavro::core::strings::UnknownError));
    }
    // Text is cut to size - 1 characters plus the terminator: a size of 4 keeps three characters.
    const std::size_t count = std::min<std::size_t>(text.size(), size - 1);
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = u'\0';
    // The answer is 0 in every case, including a null buffer or zero size.
    return 0;
}
