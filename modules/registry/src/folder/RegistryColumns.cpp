#include "RegistryColumns.h"

#include <span>

#include "RegistryResources.h"
#include "core/ShellFolder.h"
#include "platform/ui/SystemMetrics.h"
#include "support/Texts.h"

namespace zavro::registryfolders {

namespace {

constexpr int kSortTextChars = 64;

struct ColumnSpec {
    int width;  // in system border widths
    std::uint32_t textType;
    std::uint32_t title;
    std::uint32_t shortSort;
    std::uint32_t longSort;
};

constexpr ColumnSpec kColumns[] = {
    {140, shell::itemText::DisplayName, ids::ColumnName, ids::SortByName, ids::SortLongByName},
    {85, kValueText, ids::ColumnValue, ids::SortByValue, ids::SortLongByValue},
};
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

}  // namespace

int RegistryColumns::GetColumn(int index, ZListColumn* column) noexcept {
    if (index < 0 || index >= kColumnCount || !column)
        return -1;
    const ColumnSpec& spec = kColumns[index];
    if (column->mask & listColumn::Format)
        column->format = listColumn::AlignLeft;
    if (column->mask & listColumn::Width)
        column->width = spec.width * ui::systemMetric(ui::Metric::BorderWidth);
    if ((column->mask & listColumn::Text) && column->text && column->textMax > 0) {
        support::loadText(spec.title,
                          std::span(column->text, static_cast<std::size_t>(column->textMax)));
    }
    if (column->mask & listColumn::Order)
        column->order = static_cast<int>(spec.textType);
    return 0;
}

int RegistryColumns::GetColumnSortText(int index, char16_t* buffer, int shortText) noexcept {
    if (index < 0 || index >= kColumnCount || !buffer)
        return -1;
    const ColumnSpec& spec = kColumns[index];
    support::loadText(shortText ? spec.shortSort : spec.longSort,
                      std::span(buffer, kSortTextChars));
    return 0;
}

RegistryColumns& registryColumns() noexcept {
    static RegistryColumns columns;
    return columns;
}

}  // namespace zavro::registryfolders
