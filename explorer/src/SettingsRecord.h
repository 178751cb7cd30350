#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/WString.h"
#include "platform/registry/Settings.h"
#include "platform/ui/Screen.h"

// Reading and writing the DWORD fields of a stored record, by a table of names and members.
namespace zavro::explorer {

template <class Record>
struct DwordField {
    WStringView name;
    std::uint32_t Record::*member;
};

// Portrait names as they stand; landscape names with a leading "L".
[[nodiscard]] WString orientedName(WStringView name, ui::Orientation orientation);

// The subkey of a settings key, to read (nothing when missing) or to write (made when missing).
[[nodiscard]] std::optional<registry::Key> openSettings(WStringView settingsKey,
                                                        WStringView subkey);
[[nodiscard]] std::optional<registry::Key> createSettings(WStringView settingsKey,
                                                          WStringView subkey);

template <class Record, std::size_t N>
void readDwords(const registry::Key& key, Record& record, const DwordField<Record> (&fields)[N],
                ui::Orientation orientation = ui::Orientation::Portrait) {
    for (const auto& field : fields) {
        if (auto value = registry::readDword(key, orientedName(field.name, orientation)))
            record.*field.member = *value;
    }
}

template <class Record, std::size_t N>
void writeDwords(const registry::Key& key, const Record& record,
                 const DwordField<Record> (&fields)[N],
                 ui::Orientation orientation = ui::Orientation::Portrait) {
    // A failed write is ignored: the record in memory stays what the user chose.
    for (const auto& field : fields)
        (void)registry::writeDword(key, orientedName(field.name, orientation),
                                   record.*field.member);
}

}  // namespace zavro::explorer
