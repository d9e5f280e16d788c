/*
 * Adding a callback under a key already in the table chains it after the earlier ones, and an
 * option look-up tries the given options before an optional table of defaults.
 */
#include "ExternalShared/runtime/helpers/DictionaryExtensionOptions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using namespace Vexo::Extensions::DictionaryExtension;

TEST(DictionaryOptions, AddOrCombineRunsTheOldCallbacksFirst) {
    std::string calls;
    CallbackTable table;
    AddOrCombine(table, "k", [&calls] { calls += "a"; });
    AddOrCombine(table, "k", [&calls] { calls += "b"; });
    AddOrCombine(table, "k", [&calls] { calls += "c"; });
    AddOrCombine(table, "other", [&calls] { calls += "x"; });
    // Four adds leave two entries, since the three under "k" were merged into one callable.
    ASSERT_EQ(table.Count(), 2u);
    (*table.Find(std::string("k")))();
    EXPECT_EQ(calls, "abc");
}

TEST(DictionaryOptions, BaseObjectFallsBackToTheDefaults) {
    Options options;
    options.Add("speed", 2);
    Options defaults;
    defaults.Add("speed", 1);
    defaults.Add("name", std::string("idle"));

    EXPECT_EQ(std::any_cast<int>(GetBaseObject(options, "speed", &defaults)), 2);
    EXPECT_EQ(std::any_cast<std::string>(GetBaseObject(options, "name", &defaults)), "idle");
    // With no defaults given, an absent key yields an empty value; the throw below needs a
    // defaults table that lacks the key too.
    EXPECT_FALSE(GetBaseObject(options, "name").has_value());
    EXPECT_THROW(GetBaseObject(options, "missing", &defaults), std::out_of_range);
}

} // namespace
