/*
 * Exercises the File handle. It covers how each Disposition treats a present or absent file and
 * which last error it leaves, opening under another case, sharing between handles of one process,
 * reading, writing, seeking and truncating, and round trips of the three file times. Each test
 * gets a fresh TestDevice, and host() maps a name under My Documents to its host path, so results
 * can be checked on the host directly.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "platform/fs/Attributes.h"
#include "platform/fs/File.h"
#include "testing/TestDevice.h"

namespace zavro::fs {
namespace {

using zavro::testing::TestDevice;

// Views the characters of text as bytes, without copying, for File::write.
std::span<const std::byte> bytes(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

class FileTest : public ::testing::Test {
protected:
    TestDevice m_device;
    std::filesystem::path host(const char* name) const {
        return m_device.store() / "My Documents" / name;
    }
};

TEST_F(FileTest, DispositionsGiveThePlatformsResults) {
    struct Case {
        Disposition disposition;
        bool exists;
        ErrorCode result;     // of the call
        ErrorCode lastError;  // after a successful call
        std::string after;    // the file's content afterwards; "-" when there is none
    };
    // On an existing file, CreateAlways and OpenAlways succeed but set the last error to
    // AlreadyExists. CreateAlways and TruncateExisting empty the file, and OpenAlways creates an
    // empty one when it is absent. A lastError of 0 marks rows whose call fails; there it is not
    // checked.
    const Case cases[] = {
        {Disposition::CreateNew, false, err::Success, err::Success, ""},
        {Disposition::CreateNew, true, err::FileExists, 0, "old"},
        {Disposition::CreateAlways, false, err::Success, err::Success, ""},
        {Disposition::CreateAlways, true, err::Success, err::AlreadyExists, ""},
        {Disposition::OpenExisting, false, err::FileNotFound, 0, "-"},
        {Disposition::OpenExisting, true, err::Success, err::Success, "old"},
        {Disposition::OpenAlways, false, err::Success, err::Success, ""},
        {Disposition::OpenAlways, true, err::Success, err::AlreadyExists, "old"},
        {Disposition::TruncateExisting, false, err::FileNotFound, 0, "-"},
        {Disposition::TruncateExisting, true, err::Success, err::Success, ""},
    };
    for (const Case& c : cases) {
        const auto path = host("d.txt");
        // Each case starts from a known state: the file is removed, then rewritten with "old" when
        // the case needs it present.
        std::filesystem::remove(path);
        if (c.exists)
            TestDevice::writeHostFile(path, "old");
        // A nonzero sentinel, so a successful open is seen to set the last error itself.
        setLastError(12345);
        {
            // Opened inside a block so the handle closes before the host file is read back.
            auto file = File::open(u"\\My Documents\\d.txt", access::Read | access::Write,
                                   share::None, c.disposition);
            // The case's position in the array, for failure messages.
            const int index = static_cast<int>(&c - cases);
            EXPECT_EQ(file.error(), c.result) << "case " << index;
            if (file) {
                EXPECT_EQ(lastError(), c.lastError) << "case " << index;
                EXPECT_EQ(file->existed(), c.exists) << "case " << index;
            }
        }
        EXPECT_EQ(std::filesystem::exists(path) ? TestDevice::readHostFile(path) : "-", c.after)
            << "case " << static_cast<int>(&c - cases);
    }
    EXPECT_EQ(File::open(u"\\Nowhere\\x.txt", access::Write, share::None, Disposition::CreateAlways)
                  .error(),
              err::PathNotFound);
    // A folder cannot be opened as a file.
    EXPECT_EQ(
        File::open(u"\\My Documents", access::Read, share::Read, Disposition::OpenExisting).error(),
        err::AccessDenied);
}

// A file opened to be read is tried as spelled first; one named in another case than the host's
// opens all the same, and what cannot be opened fails as it does without that try.
TEST_F(FileTest, ReadingOpensANameInAnyCase) {
    TestDevice::writeHostFile(host("Notes.txt"), "notes");
    struct Case {
        WStringView path;
        ErrorCode result;
    };
    const Case cases[] = {
        {u"\\My Documents\\Notes.txt", err::Success},
        {u"\\MY DOCUMENTS\\notes.TXT", err::Success},
        {u"\\My Documents\\missing.txt", err::FileNotFound},
        {u"\\Nowhere\\notes.txt", err::PathNotFound},
        {u"\\my documents", err::AccessDenied},
    };
    for (const Case& c : cases) {
        auto file = File::open(c.path, access::Read, share::Read, Disposition::OpenExisting);
        EXPECT_EQ(file.ok() ? err::Success : file.error(), c.result)
            << zavro::testing::utf8(c.path);
        if (file) {
            char buffer[8] = {};
            const auto read = file->read(std::as_writable_bytes(std::span(buffer)));
            ASSERT_TRUE(read.ok());
            EXPECT_EQ(std::string_view(buffer, *read), "notes");
        }
    }
}

TEST_F(FileTest, SharingBetweenHandlesOfTheProcess) {
    TestDevice::writeHostFile(host("s.txt"), "s");
    const WStringView path = u"\\My Documents\\s.txt";
    constexpr std::uint32_t R = access::Read, W = access::Write;
    struct Case {
        std::uint32_t firstAccess, firstShare, secondAccess, secondShare;
        bool allowed;
    };
    // A second open is allowed only when each handle's share flags cover the other's access. A
    // handle with no access conflicts with nothing.
    const Case cases[] = {
        {R, share::Read, R, share::Read, true},
        {R, share::Read, W, share::Read, false},  // the first does not share writing
        {R, share::Read | share::Write, W, share::Read, true},
        {W, share::Read | share::Write, R, share::Read, false},  // the second refuses the writer
        {W, share::Read | share::Write, R, share::Read | share::Write, true},
        {R | W, share::None, R, share::Read | share::Write, false},
        {0, share::None, R | W, share::None, true},  // a handle without access blocks nothing
    };
    for (const Case& c : cases) {
        auto first = File::open(path, c.firstAccess, c.firstShare, Disposition::OpenExisting);
        ASSERT_TRUE(first.ok());
        auto second = File::open(path, c.secondAccess, c.secondShare, Disposition::OpenExisting);
        EXPECT_EQ(second.error(), c.allowed ? err::Success : err::SharingViolation)
            << "case " << static_cast<int>(&c - cases);
    }
    // Handles release their share when they go, moved or not.
    {
        auto held = File::open(path, W, share::None, Disposition::OpenExisting);
        // The File moved out of the result is the one live handle. It must still block others, and
        // release them when destroyed.
        File moved = std::move(*held);
        EXPECT_EQ(
            File::open(path, R, share::Read | share::Write, Disposition::OpenExisting).error(),
            err::SharingViolation);
    }
    // With both handles gone, an exclusive writer opens.
    EXPECT_TRUE(File::open(path, W, share::None, Disposition::OpenExisting).ok());
    // A refused CreateAlways leaves the file as it was.
    auto reader = File::open(path, R, share::Read, Disposition::OpenExisting);
    // The reader shares only reading, so a CreateAlways asking to write is refused before anything
    // is truncated.
    EXPECT_EQ(File::open(path, W, share::Read, Disposition::CreateAlways).error(),
              err::SharingViolation);
    EXPECT_EQ(TestDevice::readHostFile(host("s.txt")), "s");
}

TEST_F(FileTest, ReadsWritesSeeksAndCuts) {
    auto file = File::open(u"\\My Documents\\io.bin", access::Read | access::Write, share::Read,
                           Disposition::CreateNew);
    ASSERT_TRUE(file.ok());
    // After twelve bytes are written, seeking -5 from the end lands at 7. A read there returns the
    // last five bytes, and the next read returns 0.
    EXPECT_EQ(*file->write(bytes("hello, world")), 12u);
    EXPECT_EQ(*file->size(), 12u);
    EXPECT_EQ(*file->seek(-5, SeekFrom::End), 7u);
    std::byte buffer[16];
    ASSERT_EQ(*file->read(buffer), 5u);
    EXPECT_EQ(std::memcmp(buffer, "world", 5), 0);
    EXPECT_EQ(*file->read(buffer), 0u);
    EXPECT_EQ(file->seek(-1, SeekFrom::Begin).error(), err::NegativeSeek);
    // Cutting at 5 leaves "hello". Seeking 2 past that new end gives 7, and cutting there extends
    // the file with two zero bytes, as the host read shows.
    ASSERT_EQ(*file->seek(5, SeekFrom::Begin), 5u);
    ASSERT_TRUE(file->setEndOfFile().ok());
    ASSERT_EQ(*file->seek(2, SeekFrom::End), 7u);
    ASSERT_TRUE(file->setEndOfFile().ok());
    EXPECT_TRUE(file->flush().ok());
    EXPECT_EQ(TestDevice::readHostFile(host("io.bin")), std::string("hello\0\0", 7));

    auto reader = File::open(u"\\My Documents\\io.bin", access::Read, share::Read | share::Write,
                             Disposition::OpenExisting);
    ASSERT_TRUE(reader.ok());
    // A handle opened only for reading may neither write nor truncate, even though its sharing
    // allows writers.
    EXPECT_EQ(reader->write(bytes("x")).error(), err::AccessDenied);
    EXPECT_EQ(reader->setEndOfFile().error(), err::AccessDenied);
}

TEST_F(FileTest, TimesRoundTripIncludingCreation) {
    auto file =
        File::open(u"\\My Documents\\t.txt", access::Write, share::None, Disposition::CreateNew);
    ASSERT_TRUE(file.ok());
    const sys::FileTime creation = sys::fileTimeFromUnix(946684800);  // 2000-01-01
    const sys::FileTime access = sys::fileTimeFromUnix(1000000000);
    // The extra ticks check that the write time is kept to the tick.
    const sys::FileTime write{sys::fileTimeFromUnix(1100000000).ticks + 1234567};
    ASSERT_TRUE(file->setTimes(creation, access, write).ok());
    FileTimes times = *file->times();
    EXPECT_EQ(times.creation, creation);
    EXPECT_EQ(times.lastAccess, access);
    EXPECT_EQ(times.lastWrite, write);
    // std::nullopt leaves a time unchanged, so only the last write time changes and last access
    // keeps its earlier value.
    ASSERT_TRUE(file->setTimes(std::nullopt, std::nullopt, creation).ok());
    times = *file->times();
    EXPECT_EQ(times.lastAccess, access);
    EXPECT_EQ(times.lastWrite, creation);
}

}  // namespace
}  // namespace zavro::fs
