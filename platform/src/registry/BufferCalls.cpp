/*
 * Copies registry results into caller buffers that come with in/out size counts, and returns
 * err::MoreData when a buffer is too small. Each entry point checks its pointers, then reads
 * through the Key, writes the type if asked, and passes names and data to copyName and copyData.
 * All of this runs inside guarded, so a bad_alloc becomes err::NotEnoughMemory.
 */
#include "platform/registry/BufferCalls.h"

#include <algorithm>
#include <new>
#include <span>

namespace zavro::registry {

namespace {

ErrorCode copyData(std::span<const std::byte> source, std::byte* data,
                   std::uint32_t* dataSize) noexcept {
    if (!dataSize)
        return err::Success;
    const auto needed = static_cast<std::uint32_t>(source.size());
    // A null data pointer asks only for the size. For a 10-byte value, data null sets *dataSize to
    // 10; a 4-byte buffer also gets 10 back, with MoreData.
    if (data && *dataSize < needed) {
        *dataSize = needed;
        return err::MoreData;
    }
    if (data)
        std::copy(source.begin(), source.end(), data);
    *dataSize = needed;
    return err::Success;
}

ErrorCode copyName(WStringView source, char16_t* name, std::uint32_t* nameChars) noexcept {
    // Room is needed for the terminator, but the count written back leaves it out. "Run" fails
    // with 3 and, with 4, stores 3; on failure *nameChars is left as it was.
    if (source.size() + 1 > *nameChars)
        return err::MoreData;
    std::copy(source.begin(), source.end(), name);
    name[source.size()] = u'\0';
    *nameChars = static_cast<std::uint32_t>(source.size());
    return err::Success;
}

// The buffer calls promise not to throw; running out of memory is reported as such.
template <class F>
ErrorCode guarded(F&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return err::NotEnoughMemory;
    }
}

}  // namespace

ErrorCode queryValueInto(const Key& key, WStringView name, ValueType* type, std::byte* data,
                         std::uint32_t* dataSize) noexcept {
    if (data && !dataSize)
        return err::InvalidParameter;
    return guarded([&] {
        const Result<Value> value = key.queryValue(name);
        if (!value.ok())
            return value.error();
        // The type is written before copyData, so the caller gets it even when the data answer is
        // MoreData.
        if (type)
            *type = value->type;
        return copyData(value->data, data, dataSize);
    });
}

ErrorCode enumKeyInto(const Key& key, std::uint32_t index, char16_t* name,
                      std::uint32_t* nameChars) noexcept {
    if (!name || !nameChars)
        return err::InvalidParameter;
    return guarded([&] {
        const Result<WString> subKey = key.enumKey(index);
        if (!subKey.ok())
            return subKey.error();
        return copyName(*subKey, name, nameChars);
    });
}

ErrorCode enumValueInto(const Key& key, std::uint32_t index, char16_t* name,
                        std::uint32_t* nameChars, ValueType* type, std::byte* data,
                        std::uint32_t* dataSize) noexcept {
    if (!name || !nameChars || (data && !dataSize))
        return err::InvalidParameter;
    return guarded([&] {
        const Result<NamedValue> value = key.enumValue(index);
        if (!value.ok())
            return value.error();
        // A name that does not fit returns here, before the type and data are touched.
        if (const ErrorCode code = copyName(value->name, name, nameChars); code != err::Success) {
            return code;
        }
        if (type)
            *type = value->type;
        return copyData(value->data, data, dataSize);
    });
}

}  // namespace zavro::registry
