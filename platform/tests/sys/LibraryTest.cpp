/*
 * Tests Library lookups: built-in libraries registered from tables of name, ordinal and address,
 * and a host shared object loaded with loadHost, each searched by export name and by ordinal.
 * Unknown names, unknown ordinals and libraries that do not exist give null or ModuleNotFound.
 */
#include <gtest/gtest.h>

#include "platform/sys/Library.h"

namespace zavro::sys {
namespace {

int builtinFirst() {
    return 1;
}
int builtinSecond() {
    return 2;
}

TEST(Library, BuiltinLibrariesByNameAndOrdinal) {
    static const BuiltinExport kExports[] = {
        {"First", 7, reinterpret_cast<void*>(&builtinFirst)},
        {"Second", 8, reinterpret_cast<void*>(&builtinSecond)},
    };
    // Registered under a mixed-case bare name; load finds it from a full path in upper case.
    registerBuiltinLibrary(u"Note_prj.dll", kExports);
    auto library = Library::load(u"\\Windows\\NOTE_PRJ.DLL");
    ASSERT_TRUE(library.ok());
    EXPECT_EQ(library->findFunction<int()>("Second")(), 2);
    // find returns an untyped pointer, so it is cast back to the function type before the call.
    EXPECT_EQ(reinterpret_cast<int (*)()>(library->find(std::uint16_t{7}))(), 1);
    EXPECT_EQ(library->find("Missing"), nullptr);
}

TEST(Library, SharedObjectsByNameAndOrdinal) {
    // ZAVRO_TEST_MODULE is a path supplied by the build.
    auto library = Library::loadHost(ZAVRO_TEST_MODULE);
    ASSERT_TRUE(library.ok());
    EXPECT_EQ(library->findFunction<int()>("TestModuleAnswer")(), 42);
    EXPECT_EQ(reinterpret_cast<int (*)()>(library->find(std::uint16_t{240}))(), 42);
    // An ordinal the module does not export gives nullptr, not an error.
    EXPECT_EQ(library->find(std::uint16_t{241}), nullptr);
    EXPECT_EQ(Library::load(u"NoSuchLibrary.dll").error(), err::ModuleNotFound);
}

}  // namespace
}  // namespace zavro::sys
