/*
 * Supplies archive folders with three columns: name aligned left, and size and date aligned right.
 * Each column carries its header text and its short and long sort texts.
 */
#include "ZipColumns.h"

#include "ZipResources.h"
#include "core/ShellFolder.h"
#include "core/TableColumns.h"

namespace zavro::zip {

namespace {

constexpr core::ColumnSpec kColumns[] = {
    {listColumn::AlignLeft, 130, shell::itemText::DisplayName, ids::ColumnName, ids::SortByName,
     ids::SortLongByName},
    {listColumn::AlignRight, 51, shell::itemText::Size, ids::ColumnSize, ids::SortBySize,
     ids::SortLongBySize},
    {listColumn::AlignRight, 56, shell::itemText::Date, ids::ColumnDate, ids::SortByDate,
     ids::SortLongByDate},
};

}  // namespace

// Built once on the first call and shared by every later caller.
ZShellColumnProvider& zipColumns() noexcept {
    static core::TableColumns columns(kColumns);
    return columns;
}

}  // namespace zavro::zip
