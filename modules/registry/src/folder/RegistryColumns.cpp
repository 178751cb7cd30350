/*
 * Declares the registry folders' two list columns, name and value, each with its alignment, width,
 * text type, header and sort texts. registryColumns serves them through one TableColumns object
 * built on first use.
 */
#include "RegistryColumns.h"

#include "RegistryResources.h"
#include "core/ShellFolder.h"
#include "core/TableColumns.h"

namespace zavro::registryfolders {

namespace {

constexpr core::ColumnSpec kColumns[] = {
    {listColumn::AlignLeft, 140, shell::itemText::DisplayName, ids::ColumnName, ids::SortByName,
     ids::SortLongByName},
    {listColumn::AlignLeft, 85, kValueText, ids::ColumnValue, ids::SortByValue,
     ids::SortLongByValue},
};

}  // namespace

ZShellColumnProvider& registryColumns() noexcept {
    static core::TableColumns columns(kColumns);
    return columns;
}

}  // namespace zavro::registryfolders
