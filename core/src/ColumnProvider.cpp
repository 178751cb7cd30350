/*
 * Describes the five columns of a shell item list from one fixed table: format, width, title and
 * the item text each column shows, plus the sort texts. Titles and sort texts come from
 * consecutive string resources, one per column index. columnProvider hands out a single
 * function-local instance, built on the first call.
 */
#include "ColumnProvider.h"

#include "core/CoreStrings.h"
#include "core/ShellFolder.h"
#include "platform/ui/SystemMetrics.h"
#include "support/Texts.h"

namespace {

constexpr int kColumns = 5;
constexpr int kSortTextChars = 64;

struct ColumnSpec {
    int format;
    int width;  // in system border widths
    std::uint32_t textType;
};

constexpr ColumnSpec kColumnSpecs[kColumns] = {
    {listColumn::AlignLeft, 120, shell::itemText::DisplayName},
    {listColumn::AlignRight, 51, shell::itemText::Size},
    {listColumn::AlignRight, 56, shell::itemText::Date},
    {listColumn::AlignRight, 40, shell::itemText::Attributes},
    {listColumn::AlignLeft, 60, shell::itemText::TypeName},
};

}  // namespace

int ZShellColumnProvider::GetColumn(int index, ZListColumn* column) noexcept {
    // Answers -1 for an index outside the five columns or a null column; otherwise only the fields
    // named in the mask are written.
    if (index < 0 || index >= kColumns || !column)
        return -1;
    const ColumnSpec& spec = kColumnSpecs[index];
    if (column->mask & listColumn::Format)
        column->format = spec.format;
    if (column->mask & listColumn::Width)
        column->width = spec.width * zavro::ui::systemMetric(zavro::ui::Metric::BorderWidth);
    if ((column->mask & listColumn::Text) && column->text && column->textMax > 0) {
        zavro::support::loadText(
            zavro::core::strings::ColumnName + index,
            std::span(column->text, static_cast<std::size_t>(column->textMax)));
    }
    if (column->mask & listColumn::Order)
        column->order = static_cast<int>(spec.textType);
    return 0;
}

int ZShellColumnProvider::GetColumnSortText(int index, char16_t* buffer, int shortText) noexcept {
    if (index < 0 || index >= kColumns || !buffer)
        return -1;
    const std::uint32_t first =
        shortText ? zavro::core::strings::SortShort : zavro::core::strings::SortLong;
    // The buffer is assumed to hold 64 characters; short and long sort texts start at separate
    // string bases.
    zavro::support::loadText(first + index, std::span(buffer, kSortTextChars));
    return 0;
}

namespace zavro::core {

ZShellColumnProvider& columnProvider() noexcept {
    static ZShellColumnProvider provider;
    return provider;
}

}  // namespace zavro::core
