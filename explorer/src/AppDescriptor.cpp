/*
 * Holds the two fixed descriptors, one for the file manager and one for the registry editor, and
 * chooses between them by mode. Any mode other than Explorer gets the registry editor's
 * descriptor.
 */
#include "AppDescriptor.h"

#include "ExplorerIds.h"

namespace zavro::explorer {

namespace {

constexpr AppDescriptor kExplorer{Mode::Explorer,          u"ZAVRO_EXPLORER_CLASS",
                                  u"Software\\ZAVRO\\Explorer\\", -1,
                                  strings::ExplorerTitle,  menus::ExplorerList,
                                  menus::ExplorerBar};
constexpr AppDescriptor kRegistry{Mode::RegistryEditor,    u"ZAVRO_REGISTRY_CLASS",
                                  u"Software\\ZAVRO\\Registry\\", 2,
                                  strings::RegistryTitle,  menus::RegistryList,
                                  menus::RegistryBar};

}  // namespace

const AppDescriptor& descriptorFor(Mode mode) noexcept {
    return mode == Mode::Explorer ? kExplorer : kRegistry;
}

}  // namespace zavro::explorer
