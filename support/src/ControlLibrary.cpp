#include "support/ControlLibrary.h"

namespace zavro::support {

namespace {

// The entry's signature: the program instance in, non-zero out on success.
using InitControl = int(void* instance);

}  // namespace

bool ControlLibrary::load() {
    if (m_library || m_failed)
        return !m_failed;
    auto library = sys::Library::load(m_fileName);
    auto* init = library ? library->findFunction<InitControl>(m_entry) : nullptr;
    if (!init || init(nullptr) == 0) {
        m_failed = true;
        return false;
    }
    m_library = std::move(*library);
    return true;
}

}  // namespace zavro::support
