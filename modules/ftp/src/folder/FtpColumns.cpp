#include "FtpColumns.h"

#include "FtpResources.h"
#include "core/ShellFolder.h"
#include "core/TableColumns.h"

namespace zavro::ftpsites {

namespace {

using namespace ids::column;
namespace text = shell::itemText;

// The sort texts follow the titles: name, size, time, type (long forms 199-202, short 203-206).
constexpr core::ColumnSpec kColumns[] = {
    {listColumn::AlignLeft, 120, text::DisplayName, Name, SortShortByName, SortByName},
    {listColumn::AlignRight, 51, text::Size, Size, SortShortByName + 1, SortByName + 1},
    {listColumn::AlignLeft, 56, text::Date, Time, SortShortByName + 2, SortByName + 2},
    {listColumn::AlignLeft, 100, text::TypeName, Type, SortShortByName + 3, SortByName + 3},
};

}  // namespace

ZShellColumnProvider& ftpColumns() noexcept {
    static core::TableColumns columns(kColumns);
    return columns;
}

}  // namespace zavro::ftpsites
