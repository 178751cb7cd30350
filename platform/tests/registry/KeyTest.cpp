/*
 * Exercises the Key API of the registry store: names that match without regard to case (Cyrillic
 * included), sub-keys listed in sorted order and values in creation order, exact data round trips,
 * deletion of whole sub-trees and stale handles, platform error codes, key info, batches and
 * several threads. Keys come from the fixture's makeKey under LocalMachine or straight from a root
 * key. Several tests open a second Store on the same file to check what another connection sees.
 */
#include <algorithm>
#include <atomic>
#include <optional>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "RegistryFixture.h"
#include "platform/registry/Key.h"
#include "platform/text/Case.h"

namespace zavro::registry {
namespace {

TEST_F(RegistryTest, KeyAndValueNamesMatchWithoutRegardToCase) {
    struct Case {
        WStringView written, asked;
    };
    const Case cases[] = {
        {u"Software\\Zavro\\Explorer", u"SOFTWARE\\ZAVRO\\explorer"},
        {u"\u041c\u043e\u0439 \u0420\u0435\u0435\u0441\u0442\u0440",   // Мой Реестр
         u"\u041c\u041e\u0419 \u0440\u0435\u0435\u0441\u0442\u0440"},  // МОЙ реестр
        {u"\u0401\u043b\u043a\u0430", u"\u0451\u041b\u041a\u0410"},    // Ёлка / ёЛКА
    };
    // Each case creates its key directly under the LocalMachine root, so the paths below are full
    // paths from that root.
    Key root = m_store->root(RootKey::LocalMachine);
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.written));
        // create reports through existed whether the key was already there; a fresh path must say
        // false.
        auto created = root.create(c.written);
        ASSERT_TRUE(created.ok());
        EXPECT_FALSE(created->existed);
        // A second create with another spelling finds the same key instead of making a sibling.
        auto again = root.create(c.asked);
        ASSERT_TRUE(again.ok());
        EXPECT_TRUE(again->existed);
        auto opened = root.open(c.asked);
        ASSERT_TRUE(opened.ok()) << opened.error();

        // Both handles write the value under different spellings; the second write replaces the
        // first, so "two" is read back and only one value exists.
        ASSERT_TRUE(opened->setValue(c.written, type::Binary, bytes("one")).ok());
        ASSERT_TRUE(created->key.setValue(c.asked, type::Binary, bytes("two")).ok());
        auto value = created->key.queryValue(c.asked);
        ASSERT_TRUE(value.ok());
        EXPECT_EQ(value->data, bytes("two"));
        // One value, still named as first written.
        auto info = opened->info();
        ASSERT_TRUE(info.ok());
        EXPECT_EQ(info->values, 1u);
        EXPECT_EQ(opened->enumValue(0)->name, c.written);
    }
    // The last component keeps the spelling it was created with.
    Key software = root.open(u"software\\zavro").value();
    // The first case created "Software\\Zavro\\Explorer"; opening by a lower-case path still lists
    // the child with its original spelling.
    EXPECT_EQ(*software.enumKey(0), u"Explorer");
}

TEST_F(RegistryTest, SubKeysEnumerateSortedWithoutRegardToCase) {
    // Mixes punctuation, digits, Cyrillic letters, a blank and names that are prefixes of each
    // other, such as A, Alpha, alpha1 and ALPHA2, to test the edges of the sort order.
    std::vector<WString> names = {u"beta",   u"Alpha",  u"_under", u"ALPHA2", u"alpha1",
                                  u"Zulu",   u"zeta",   u"123",    u"~tilde", u"\u0416\u0443\u043a",
                                  u"\u0430", u"\u0401", u"\u0435", u"a b",    u"A"};
    // Adds KeyA0 to KeyZ0, then KeyA1 to KeyN1; for example i = 27 gives letter 'A' + 1 and digit
    // '0' + 1, that is "KeyB1".
    for (int i = 0; i < 40; ++i)
        names.push_back(u"Key" + WString(1, static_cast<char16_t>(u'A' + i % 26)) +
                        WString(1, static_cast<char16_t>(u'0' + i / 26)));
    std::vector<WString> shuffled = names;
    // A fixed seed makes the creation order repeatable without being sorted.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    Key key = makeKey(u"Sorted");
    for (const WString& name : shuffled)
        ASSERT_TRUE(key.create(name).ok());
    // The expected order is text::LessNoCase; enumeration has to match it whatever order the keys
    // were created in.
    std::sort(names.begin(), names.end(), text::LessNoCase{});

    // Walking index by index and asking for indexes out of order give the same names.
    std::vector<WString> walked;
    for (std::uint32_t i = 0;; ++i) {
        auto name = key.enumKey(i);
        if (!name.ok()) {
            EXPECT_EQ(name.error(), err::NoMoreItems);
            break;
        }
        walked.push_back(*name);
    }
    EXPECT_EQ(walked, names);
    // Random access by index must give the same name as the sequential walk.
    for (const std::uint32_t i : {5u, 3u, 4u, 0u, 20u, 21u, 2u})
        EXPECT_EQ(*key.enumKey(i), names[i]);

    // A deletion during a walk renumbers the rest, as it does on the platform.
    EXPECT_EQ(*key.enumKey(0), names[0]);
    // After names[0] is gone, every index shifts down by one, so index 1 now holds names[2].
    ASSERT_TRUE(key.deleteKey(names[0]).ok());
    EXPECT_EQ(*key.enumKey(1), names[2]);
    // So does a change made through another connection to the same file.
    auto other = Store::open(m_store->file());
    ASSERT_TRUE(other.ok());
    // The remaining list is names[1], names[3], names[4] and so on, so after this deletion through
    // the other connection index 2 holds names[4].
    ASSERT_TRUE((*other)->root(RootKey::LocalMachine).deleteKey(u"Sorted\\" + names[2]).ok());
    EXPECT_EQ(*key.enumKey(2), names[4]);
}

TEST_F(RegistryTest, ValuesEnumerateInCreationOrderAlsoAfterRewrites) {
    Key key = makeKey(u"Ordered");
    // The empty name is the key's default value and is ordered like any other name.
    for (const WStringView name : {u"zeta", u"", u"Alpha", u"middle", u"beta"}) {
        ASSERT_TRUE(key.setValue(name, type::Sz, bytes("x")).ok());
    }
    // Rewriting keeps the place (and the first spelling); deleting and adding again moves to
    // the end.
    ASSERT_TRUE(key.setValue(u"ALPHA", type::Dword, bytes("abcd")).ok());
    ASSERT_TRUE(key.deleteValue(u"zeta").ok());
    // "Zeta" is a new value once "zeta" is deleted, so it goes to the end, here with empty data.
    ASSERT_TRUE(key.setValue(u"Zeta", type::Binary, bytes("")).ok());
    // Growing the data does not move the value either.
    ASSERT_TRUE(key.setValue(u"middle", type::Binary, bytes("longer data")).ok());

    struct Expected {
        WStringView name;
        ValueType type;
        std::string_view data;
    };
    const Expected expected[] = {{u"", type::Sz, "x"},
                                 {u"Alpha", type::Dword, "abcd"},
                                 {u"middle", type::Binary, "longer data"},
                                 {u"beta", type::Sz, "x"},
                                 {u"Zeta", type::Binary, ""}};
    for (std::uint32_t i = 0; i < std::size(expected); ++i) {
        auto value = key.enumValue(i);
        ASSERT_TRUE(value.ok()) << i;
        EXPECT_EQ(value->name, expected[i].name) << i;
        EXPECT_EQ(value->type, expected[i].type) << i;
        EXPECT_EQ(value->data, bytes(expected[i].data)) << i;
    }
    // Five values make index 5 the first past the end.
    EXPECT_EQ(key.enumValue(5).error(), err::NoMoreItems);
    // Out of order.
    EXPECT_EQ(key.enumValue(3)->name, u"beta");
    EXPECT_EQ(key.enumValue(1)->name, u"Alpha");
}

TEST_F(RegistryTest, EveryTypeKeepsItsBytes) {
    Key key = makeKey(u"Types");
    // Exactly kMaxValueData bytes, the largest size that is accepted.
    std::vector<std::byte> large(kMaxValueData);
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = std::byte(i * 7);
    // Relies on the type constants being consecutive numbers from None to Qword.
    for (ValueType t = type::None; t <= type::Qword; ++t) {
        const std::vector<std::byte> data =
            t % 3 == 0 ? std::vector<std::byte>{} : bytes(std::string(t, '\0') + "\x01\xff");
        // The value names are "va", "vb" and so on, one for each type number.
        const WString name = u"v" + WString(1, static_cast<char16_t>(u'a' + t));
        ASSERT_TRUE(key.setValue(name, t, data).ok());
        auto value = key.queryValue(name);
        ASSERT_TRUE(value.ok());
        EXPECT_EQ(value->type, t);
        EXPECT_EQ(value->data, data);
    }
    ASSERT_TRUE(key.setValue(u"large", type::Binary, large).ok());
    EXPECT_EQ(key.queryValue(u"large")->data, large);
}

TEST_F(RegistryTest, DeletingAKeyTakesItsWholeSubTree) {
    Key root = m_store->root(RootKey::CurrentUser);
    // The deleted keys are the newest rows, whose ids a careless store would hand out again.
    for (const WStringView path : {u"Tree2", u"Tree\\e", u"Tree\\a\\d", u"Tree\\a\\b\\c"}) {
        auto created = root.create(path);
        ASSERT_TRUE(created.ok());
        ASSERT_TRUE(created->key.setValue(u"v", type::Sz, bytes("data")).ok());
    }
    // This handle is opened before the deletion and is checked at the end against the new key that
    // takes its path.
    Key open = root.open(u"Tree\\a\\b").value();
    // The path is given in other case; the whole "Tree\\a" branch goes, including b, c and d.
    ASSERT_TRUE(root.deleteKey(u"tree\\A").ok());

    EXPECT_EQ(root.open(u"Tree\\a").error(), err::FileNotFound);
    EXPECT_EQ(root.open(u"Tree\\a\\d").error(), err::FileNotFound);
    EXPECT_TRUE(root.open(u"Tree\\e").ok());
    EXPECT_TRUE(root.open(u"Tree2").ok());
    // Nothing of the old tree comes back with a key of the same path.
    auto recreated = root.create(u"Tree\\a\\b\\c");
    ASSERT_TRUE(recreated.ok());
    EXPECT_FALSE(recreated->existed);
    EXPECT_EQ(recreated->key.info()->values, 0u);
    // The new "Tree\\a" holds only the newly created b, not the old d.
    EXPECT_EQ(root.open(u"Tree\\a")->info()->subKeys, 1u);

    // A handle of a deleted key never reaches the new key that took its path.
    EXPECT_EQ(open.queryValue(u"v").error(), err::KeyDeleted);
    EXPECT_EQ(open.setValue(u"v", type::Sz, bytes("x")).error(), err::KeyDeleted);
    EXPECT_EQ(open.create(u"x").error(), err::KeyDeleted);
    EXPECT_EQ(open.enumKey(0).error(), err::KeyDeleted);
    EXPECT_EQ(open.enumValue(0).error(), err::KeyDeleted);
    EXPECT_EQ(open.info().error(), err::KeyDeleted);

    // Root keys stay.
    EXPECT_EQ(root.deleteKey(u"").error(), err::AccessDenied);
    // The deletions must leave the store's internal consistency intact.
    ASSERT_TRUE(m_store->checkIntegrity().ok());
}

TEST_F(RegistryTest, FailuresCarryThePlatformNumbers) {
    Key key = makeKey(u"Errors");
    // One character over the limit; a name of exactly kMaxKeyName is accepted below.
    const WString longName(kMaxKeyName + 1, u'k');
    const std::vector<std::byte> tooLarge(kMaxValueData + 1);
    // A default-constructed Key is a closed handle, and calls through it report InvalidHandle.
    Key closed;
    struct Case {
        const char* what;
        ErrorCode got, expected;
    };
    // Every call runs while the array is built, in the order listed, and only their codes are
    // compared afterwards.
    const Case cases[] = {
        {"open missing", key.open(u"missing").error(), err::FileNotFound},
        {"open missing deeper", key.open(u"missing\\deeper").error(), err::FileNotFound},
        {"query missing", key.queryValue(u"missing").error(), err::FileNotFound},
        {"delete missing value", key.deleteValue(u"missing").error(), err::FileNotFound},
        {"delete missing key", key.deleteKey(u"missing").error(), err::FileNotFound},
        {"delete nothing", key.deleteKey(u"").error(), err::InvalidParameter},
        {"enum keys", key.enumKey(0).error(), err::NoMoreItems},
        {"enum values", key.enumValue(0).error(), err::NoMoreItems},
        {"long key name", key.create(longName).error(), err::InvalidParameter},
        {"long key name open", key.open(longName).error(), err::InvalidParameter},
        {"long value name", key.setValue(WString(kMaxValueName + 1, u'v'), type::Sz, {}).error(),
         err::InvalidParameter},
        {"data over 1 MB", key.setValue(u"big", type::Binary, tooLarge).error(),
         err::InvalidParameter},
        {"closed handle", closed.queryValue(u"x").error(), err::InvalidHandle},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_TRUE(key.create(WString(kMaxKeyName, u'k')).ok());
    // A failed write leaves nothing behind.
    EXPECT_EQ(key.queryValue(u"big").error(), err::FileNotFound);
}

TEST_F(RegistryTest, KeyInfoCountsAndMeasures) {
    Key key = makeKey(u"Info");
    ASSERT_TRUE(key.create(u"short").ok());
    // The nested path also creates "deeper…", but maxSubKeyName counts only direct children: "a
    // longer name" has 13 characters.
    ASSERT_TRUE(key.create(u"a longer name\\deeper names do not count here").ok());
    ASSERT_TRUE(key.setValue(u"", type::Sz, bytes("123456")).ok());
    // The three-character Cyrillic name gives maxValueName 3, so lengths are counted in
    // characters; its 10 bytes set maxValueData.
    ASSERT_TRUE(key.setValue(u"\u0418\u043c\u044f", type::Binary, bytes("1234567890")).ok());
    auto info = key.info();
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->subKeys, 2u);
    EXPECT_EQ(info->maxSubKeyName, 13u);
    EXPECT_EQ(info->values, 2u);
    EXPECT_EQ(info->maxValueName, 3u);
    EXPECT_EQ(info->maxValueData, 10u);
}

TEST_F(RegistryTest, BatchCommitsTogetherAndKeepsWhatSucceeded) {
    Key key = makeKey(u"Batch");
    auto other = Store::open(m_store->file());
    ASSERT_TRUE(other.ok());
    {
        // While the batch is open, writes through key go into it.
        auto batch = m_store->beginBatch();
        ASSERT_TRUE(batch.ok());
        ASSERT_TRUE(key.setValue(u"first", type::Sz, bytes("1")).ok());
        // Failed calls inside the batch do not undo it; "first" and "sub" still commit.
        EXPECT_EQ(
            key.setValue(u"big", type::Binary, std::vector<std::byte>(kMaxValueData + 1)).error(),
            err::InvalidParameter);
        EXPECT_EQ(key.deleteKey(u"missing").error(), err::FileNotFound);
        ASSERT_TRUE(key.create(u"sub").ok());
        // Not visible to other connections before the commit.
        EXPECT_EQ((*other)->root(RootKey::LocalMachine).open(u"Batch\\sub").error(),
                  err::FileNotFound);
        ASSERT_TRUE(batch->commit().ok());
    }
    // Opened in lower case through the other connection, which sees the batch only after the
    // commit.
    Key seen = (*other)->root(RootKey::LocalMachine).open(u"batch").value();
    EXPECT_TRUE(seen.open(u"sub").ok());
    EXPECT_EQ(seen.queryValue(u"first")->data, bytes("1"));
}

TEST_F(RegistryTest, ThreadsShareOneStore) {
    constexpr int kPerThread = 300;
    std::vector<std::thread> threads;
    std::atomic<int> failures = 0;
    for (int t = 0; t < 3; ++t) {
        threads.emplace_back([&, t] {
            // Every thread asks makeKey for the same path; create on an existing key succeeds, so
            // they all share one key.
            Key key = makeKey(u"Threads");
            // One thread writes in a batch while the others write one value at a time.
            std::optional<Store::Batch> batch;
            // Thread 0 keeps its batch open across the whole loop while the other threads write
            // directly.
            if (t == 0)
                batch.emplace(m_store->beginBatch().value());
            for (int i = 0; i < kPerThread; ++i) {
                // The name is the thread letter, then i % 10 as a digit, then 'A' + i / 10; for
                // example thread 1 with i = 123 gives "b3M". The names are distinct within and
                // across threads.
                const WString name = WString(1, static_cast<char16_t>(u'a' + t)) +
                                     WString(1, static_cast<char16_t>(u'0' + i % 10)) +
                                     WString(1, static_cast<char16_t>(u'A' + i / 10));
                if (!key.setValue(name, type::Binary, bytes("data")).ok())
                    ++failures;
                // By now this thread has written i + 1 values itself, so index i exists whatever
                // the other threads have done.
                if (!key.enumValue(static_cast<std::uint32_t>(i)).ok())
                    ++failures;
            }
            if (batch && !batch->commit().ok())
                ++failures;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    // 3 threads × 300 distinct names gives 900 values once the batch has committed.
    EXPECT_EQ(makeKey(u"Threads").info()->values, 3u * kPerThread);
}

}  // namespace
}  // namespace zavro::registry
