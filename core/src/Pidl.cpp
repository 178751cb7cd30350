/*
 * Maps a shell item to an icon index. Network flags are tested first, then the root and
 * recycle-bin kinds, then attribute bits, and the first rule that matches wins. openIcon reuses
 * that choice and swaps only the plain folder icon for its open form.
 */
#include "core/Pidl.h"

namespace pidl {

int standardIcon(const Pidl& item) noexcept {
    const std::uint16_t kind = item.kind;
    if (kind & Network) {
        if (!(kind & NetworkComputer)) {
            if (kind & Share)
                return icon::Computer;
            return (kind & Root) ? icon::Network : icon::NetworkShare;
        }
        if (kind & Root)
            return icon::Network;
        return (kind & Share) ? icon::Computer : icon::NetworkGroup;
    }
    if (kind & Root)
        return icon::DeviceRoot;
    if (kind & RecycleBinRoot)
        return icon::RecycleBin;
    if (item.attributes & ArchiveItem)
        return icon::Archive;
    if (item.attributes & FixedIcon)
        return item.iconIndex;
    if (item.attributes & 0x100)
        return icon::StorageCard;
    return icon::Folder;
}

int openIcon(const Pidl& item) noexcept {
    const int index = standardIcon(item);
    return index == icon::Folder ? icon::OpenFolder : index;
}

}  // namespace pidl
