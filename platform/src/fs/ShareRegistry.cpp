/*
 * Keeps a process-wide list of open handles, keyed by device and inode and guarded by one mutex.
 * acquireShare checks a new request against each open handle on the same file, in both directions,
 * before it appends the new handle with a fresh ticket. releaseShare erases a handle by its
 * ticket, and sharesAllowDelete checks whether every open handle on the file allows deletion. Each
 * acquired ticket has to be released, or its handle keeps blocking later opens.
 */
#include "ShareRegistry.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/fs/File.h"

namespace zavro::fs::host {

namespace {

// The ticket identifies one acquisition; tickets start at 1 and only grow.
struct OpenHandle {
    std::uint64_t ticket;
    dev_t device;
    ino_t inode;
    std::uint32_t access;
    std::uint32_t share;
};

struct Registry {
    std::mutex mutex;
    std::uint64_t lastTicket = 0;
    std::vector<OpenHandle> handles;
};

// A function-local static is created on first use, and C++ makes that creation thread-safe.
Registry& registry() {
    static Registry instance;
    return instance;
}

// A handle that neither reads nor writes (one kept for its times or size) takes no part.
bool conflicts(std::uint32_t access, std::uint32_t share, const OpenHandle& open) {
    if (access == 0 || open.access == 0)
        return false;
    const auto needs = [](std::uint32_t requested, std::uint32_t allowed) {
        return ((requested & access::Read) && !(allowed & share::Read)) ||
               ((requested & access::Write) && !(allowed & share::Write));
    };
    // The check runs both ways: the new request must fit the open handle's share mode, and the
    // open handle's access must fit the new share mode. Example: an open reader that shares only
    // Read blocks a new writer, and a new reader that shares nothing is blocked by an open reader.
    return needs(access, open.share) || needs(open.access, share);
}

}  // namespace

Result<std::uint64_t> acquireShare(dev_t device, ino_t inode, std::uint32_t access,
                                   std::uint32_t share) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const OpenHandle& open : r.handles) {
        if (open.device == device && open.inode == inode && conflicts(access, share, open)) {
            return Failure{err::SharingViolation};
        }
    }
    // Pre-increment means ticket 0 is never handed out.
    r.handles.push_back({++r.lastTicket, device, inode, access, share});
    return r.lastTicket;
}

void releaseShare(std::uint64_t ticket) noexcept {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Releasing a ticket that is not registered changes nothing.
    std::erase_if(r.handles, [&](const OpenHandle& open) { return open.ticket == ticket; });
}

bool sharesAllowDelete(dev_t device, ino_t inode) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return std::all_of(r.handles.begin(), r.handles.end(), [&](const OpenHandle& open) {
        // Handles on other files, and handles with no access, never block a delete.
        return open.device != device || open.inode != inode || open.access == 0 ||
               (open.share & share::Delete);
    });
}

}  // namespace zavro::fs::host
