#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/Result.h"

// HTTP and HTTPS GET requests of the device's internet service. An answer counts only with
// status 200 and a Content-Length, and only when every announced byte arrived: a cut answer is a
// failure, never a short success. Failures are the platform's internet numbers (err::Internet...,
// err::HttpInvalidServerResponse) or err::Cancelled.
namespace zavro::net {

// Told the bytes received so far and the announced length; false cancels the transfer.
using FetchProgress = std::function<bool(std::uint64_t received, std::uint64_t total)>;

struct FetchOptions {
    std::string agent;
    // Gives up when the server sends nothing for this long.
    std::uint32_t idleTimeoutMs = 30000;
    std::uint32_t connectTimeoutMs = 30000;
};

// The whole answer in memory. An answer of `limit` bytes or more fails with
// err::InsufficientBuffer before its body is read.
[[nodiscard]] Result<std::string> fetchToMemory(std::string_view url, std::size_t limit,
                                                const FetchOptions& options);

// The answer written to a host file, created anew (a read-only file is made writable first).
// On any failure, cancellation included, the file is deleted. Returns the bytes written.
[[nodiscard]] Result<std::uint64_t> fetchToFile(std::string_view url,
                                                const std::filesystem::path& file,
                                                const FetchOptions& options,
                                                const FetchProgress& progress = {});

}  // namespace zavro::net
