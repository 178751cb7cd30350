/*
 * Answers a list view's column queries from a span of ColumnSpec rows, indexed by column number.
 * GetColumn fills only the fields that the caller's mask asks for: it scales the stored width by
 * the system border width and loads the title from the string table. GetColumnSortText loads
 * either the short or the long sort text. An index outside the table or a null output pointer
 * gives -1. The provider keeps only a view of the table, so the table must outlive it.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/ColumnProvider.h"
#include "platform/ui/SystemMetrics.h"
#include "support/Texts.h"

// A column provider over a fixed table, for the namespaces of modules. Each module compiles its
// own hidden copy, so titles and sort texts come from that module's own string table.
#pragma GCC visibility push(hidden)

namespace zavro::core {

struct ColumnSpec {
    int format;  // listColumn::AlignLeft or AlignRight
    int width;   // in system border widths
    std::uint32_t textType;
    std::uint32_t title;
    std::uint32_t shortSort;
    std::uint32_t longSort;
};

class TableColumns final : public ZShellColumnProvider {
public:
    static constexpr std::size_t kSortTextChars = 64;

    explicit TableColumns(std::span<const ColumnSpec> columns) noexcept : m_columns(columns) {}

    int GetColumn(int index, ZListColumn* column) noexcept override {
        const ColumnSpec* spec = at(index);
        if (!spec || !column)
            return -1;
        if (column->mask & listColumn::Format)
            column->format = spec->format;
        if (column->mask & listColumn::Width)
            column->width = spec->width * ui::systemMetric(ui::Metric::BorderWidth);
        if ((column->mask & listColumn::Text) && column->text && column->textMax > 0) {
            support::loadText(spec->title,
                              std::span(column->text, static_cast<std::size_t>(column->textMax)));
        }
        // The Order field is given the spec's textType, not a position.
        if (column->mask & listColumn::Order)
            column->order = static_cast<int>(spec->textType);
        return 0;
    }

    int GetColumnSortText(int index, char16_t* buffer, int shortText) noexcept override {
        const ColumnSpec* spec = at(index);
        if (!spec || !buffer)
            return -1;
        // The caller's buffer must hold kSortTextChars char16_t, because no size is passed in.
        support::loadText(shortText ? spec->shortSort : spec->longSort,
                          std::span(buffer, kSortTextChars));
        return 0;
    }

    // Returns 0 and frees nothing, since the provider owns neither itself nor the table.
    int Release() noexcept override { return 0; }

private:
    // For a three-row table, index 3 or -1 gives null, and every public method turns that into -1.
    [[nodiscard]] const ColumnSpec* at(int index) const noexcept {
        return index >= 0 && static_cast<std::size_t>(index) < m_columns.size()
                   ? &m_columns[static_cast<std::size_t>(index)]
                   : nullptr;
    }

    std::span<const ColumnSpec> m_columns;
};

}  // namespace zavro::core

#pragma GCC visibility pop
