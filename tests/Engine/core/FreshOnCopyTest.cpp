/*
 * Tests a field wrapper that falls back to its initial value when the object holding it is
 * copy-constructed, but otherwise behaves as the plain value. A holder with one field per kind of
 * state is filled with non-initial values and copied, then both sides are inspected. Compile-time
 * checks guard the other half of the contract: the wrapper's copy constructor is explicit, so
 * passing or returning a wrapper by copy does not compile.
 */
#include "Engine/core/FreshOnCopy.h"
#include "Engine/core/Vector3.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Engine::FreshOnCopy;

namespace {

// A setting beside runtime state of every kind the engine keeps that way.
struct Holder {
    // Declaring the copy constructor below suppresses the implicit default one, so it is asked for
    // here.
    Holder() = default;
    // A defaulted copy direct-initialises the members, which an explicit copy constructor allows.
    // Plain fields such as setting are copied as usual.
    Holder(const Holder&) = default;

    int setting = 0;
    FreshOnCopy<bool> pressed;
    // The second template argument is the initial value. Without it the field starts
    // value-initialised: false, zero, null or empty.
    FreshOnCopy<bool, true> allowed;
    FreshOnCopy<int, -1> slot;
    FreshOnCopy<float> timer;
    // Here the initial value comes from a function named as the template argument, with its parts
    // given as whole numbers.
    FreshOnCopy<float, &Engine::WholeValue<float, -1>> limit;
    FreshOnCopy<Engine::Vector3, &Engine::WholeValue<Engine::Vector3, 1, 1, 1>> scale;
    FreshOnCopy<int*> cached;
    FreshOnCopy<std::string> text;
    FreshOnCopy<std::vector<int>> list;
    FreshOnCopy<std::unique_ptr<int>> owned;
    FreshOnCopy<std::function<int()>> action;
};

// Only the class's own copy may give the fresh value; a stray copy is a compile error.
static_assert(std::is_constructible_v<FreshOnCopy<int>, const FreshOnCopy<int>&>);
// is_convertible asks about implicit copies, is_constructible about direct ones. The two answers
// must differ for the wrapper to work.
static_assert(!std::is_convertible_v<const FreshOnCopy<int>&, FreshOnCopy<int>>);
static_assert(!std::is_convertible_v<const FreshOnCopy<std::string>&, FreshOnCopy<std::string>>);
static_assert(!std::is_convertible_v<int, FreshOnCopy<int>>);
// This holds despite the unique_ptr field, because copying the wrapper does not copy the pointer.
static_assert(std::is_copy_constructible_v<Holder>);

TEST(FreshOnCopyTest, ACopyStartsFromTheInitialValueAndTheSourceKeepsItsOwn) {
    int target = 5;
    Holder source;
    source.setting = 9;
    source.pressed = true;
    source.allowed = false;
    source.slot = 3;
    source.timer = 2.5f;
    source.limit = 0.5f;
    source.scale = Engine::Vector3{4.0f, 4.0f, 4.0f};
    source.cached = &target;
    source.text = "running";
    source.list.push_back(7);
    source.owned = std::make_unique<int>(8);
    source.action = [] { return 6; };

    const Holder copy(source);
    EXPECT_EQ(copy.setting, 9);

    struct Case {
        const char* field;
        bool sourceKept;
        bool copyFresh;
    };
    // The checks are worked out for all fields first, so one run reports all broken fields by
    // name.
    const Case cases[] = {
        {"pressed", source.pressed, !copy.pressed},
        {"allowed", !source.allowed, copy.allowed},
        {"slot", source.slot == 3, copy.slot == -1},
        {"timer", source.timer == 2.5f, copy.timer == 0.0f},
        {"limit", source.limit == 0.5f, copy.limit == -1.0f},
        {"scale", source.scale.Value() == Engine::Vector3{4.0f, 4.0f, 4.0f},
         copy.scale.Value() == Engine::Vector3{1.0f, 1.0f, 1.0f}},
        {"cached", source.cached == &target, copy.cached == nullptr},
        {"text", source.text == "running", copy.text.empty()},
        {"list", source.list.size() == 1, copy.list.empty()},
        {"owned", source.owned != nullptr && *source.owned == 8, copy.owned == nullptr},
        {"action", source.action.Value() && source.action.Value()() == 6, !copy.action.Value()},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.sourceKept) << c.field;
        EXPECT_TRUE(c.copyFresh) << c.field;
    }
}

TEST(FreshOnCopyTest, ItOtherwiseActsAsTheValueItHolds) {
    Holder holder;
    // The slot starts at -1, so adding 4 gives 3 and the increment gives 4.
    holder.slot += 4;
    ++holder.slot;
    EXPECT_EQ(holder.slot, 4);
    holder.pressed = holder.allowed = false;
    EXPECT_FALSE(holder.pressed);
    EXPECT_FALSE(holder.allowed);

    // Assigning one field from another takes its value, not the fresh one.
    Holder other;
    other.timer = 1.5f;
    holder.timer = other.timer;
    EXPECT_EQ(holder.timer, 1.5f);

    holder.scale = {2.0f, 3.0f, 4.0f};
    EXPECT_EQ(holder.scale.y, 3.0f);
    // Empty braces assign a zero vector, not the initial value of ones.
    holder.scale = {};
    EXPECT_EQ(holder.scale.x, 0.0f);

    int target = 1;
    holder.cached = &target;
    *holder.cached = 2;
    EXPECT_EQ(target, 2);

    holder.list.push_back(1);
    holder.list.push_back(2);
    int sum = 0;
    for (int value : holder.list)
        sum += value;
    EXPECT_EQ(sum, 3);
    // The wrapper converts to the type it holds, which here copies both elements out.
    const std::vector<int> taken = holder.list;
    EXPECT_EQ(taken.size(), 2u);

    // A callable's value is taken out whole, so the target survives.
    holder.action = [] { return 4; };
    const std::function<int()> action = holder.action;
    ASSERT_TRUE(action);
    EXPECT_EQ(action(), 4);
}

} // namespace
