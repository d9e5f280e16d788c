#pragma once

#include "ExternalShared/runtime/behaviours/Attributes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace CallbackManagement {

// The markers from which the editor-time generator writes a receiver's members. Nothing reads
// them at run time; CallbackBehaviour takes the same choices from static members of the class.

// On a receiver class: which handlers are written and in which order their steps run.
struct CBClassAttribute : StrippableAttribute {
    static constexpr uint8_t DISABLE_BASE = 0;
    static constexpr uint8_t DISABLE_CURRENT = 1;
    static constexpr uint8_t DISABLE_PARTIAL = 2;
    static constexpr uint8_t DESTROY_BASE = 10;
    static constexpr uint8_t DESTROY_EVENT = 11;
    static constexpr uint8_t DESTROY_PARTIAL = 12;
    static constexpr bool DEFAULT_GENERATE_TYPE_SPECIFIC_FREE_METHOD = false;

    // Shared by every marker that keeps the default order.
    static constexpr std::array<uint8_t, 3> DefaultDisableMethodOrder = {DISABLE_BASE, DISABLE_CURRENT,
                                                                         DISABLE_PARTIAL};
    static constexpr std::array<uint8_t, 3> DefaultDestroyMethodOrder = {DESTROY_PARTIAL, DESTROY_EVENT,
                                                                         DESTROY_BASE};

    bool GenerateOnDisableMethod = true;
    bool UsedOnlyAsCallback = false;
    bool GenerateTypeSpecificFreeMethod = DEFAULT_GENERATE_TYPE_SPECIFIC_FREE_METHOD;
    std::optional<std::vector<std::string>> GenericTypeParams;
    std::span<const uint8_t> DisableMethodOrder = DefaultDisableMethodOrder;
    std::span<const uint8_t> DestroyMethodOrder = DefaultDestroyMethodOrder;
    bool IsDefault = false;

    // The given parameters, else a new list "T", "W".
    std::vector<std::string> GetGenericTypeParams() const {
        return GenericTypeParams ? *GenericTypeParams : std::vector<std::string>{"T", "W"};
    }

    // The marker of a class that carries none; made on first use.
    static const CBClassAttribute& Default() {
        static const CBClassAttribute instance = [] {
            CBClassAttribute made;
            made.IsDefault = true;
            return made;
        }();
        return instance;
    }
};

// On a callback method: whether it gets a token field, and the group it belongs to.
struct CBMethodAttribute : StrippableAttribute {
    CBMethodAttribute() = default;
    explicit CBMethodAttribute(bool createToken) : CreateToken(createToken) {}

    bool CreateToken = true;
    std::string Group;
};

// On a token field.
struct CBTokenAttribute : StrippableAttribute {};

// On a generated field or property: its place among the generated members.
struct GenerateAttribute : StrippableAttribute {
    explicit GenerateAttribute(int order) : Order(order) {}

    int Order;
};

} // namespace CallbackManagement
