#include "testing/TempDir.h"

#include <stdlib.h>
#include <string>
#include <system_error>

namespace zavro::testing {

// Makes a uniquely named folder under the system temporary folder and, on destruction, removes it
// with all it holds, ignoring filesystem errors there.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zavro-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so `pattern` holds the created folder's name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Tests may leave read-only files and folders behind; make them removable first.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace zavro::testing
