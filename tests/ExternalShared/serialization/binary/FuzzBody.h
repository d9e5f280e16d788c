#pragma once

// One run of the corrupt-input check, shared by the fuzz target and the normal tests: the
// first byte picks a record type, the rest is read as that type. Reading may fail with the
// format's errors, but never crash; whatever was read must write and read back to the very
// same bytes.
#include "TestRecords.h"

#include "Engine/core/Log.h"
#include "ExternalShared/FrameworkModule.h"
#include "ExternalShared/media/VertexHelper.h"
#include "ExternalShared/media/batching/BatchingRecordPairs.h"
#include "ExternalShared/serialization/ByteSerializer.h"
#include "ExternalShared/serialization/records/FrameworkRecordPairs.h"
#include "ExternalShared/serialization/records/MathRecordPairs.h"
#include "ExternalShared/services/WebSocketEntry.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace BinaryFuzz {

using Data = ByteSerializer::Data;

// The kept file-id rule: a picture reference stored with file id 0 is written without it and
// reads back with the default file id. The first read's references are given that default
// before the round trip is compared, so the check holds every other field to the same bytes.
inline void KeepFileIdRuleOf(Vexo::StaticRuntimeBatchingItem& item) {
    if (item.m_TextureObj && item.m_TextureObj->FileID() == 0)
        item.m_TextureObj->SetFileID(Vexo::VexoBundleObject::DefaultFileID);
}
template <class T>
void KeepFileIdRule(T& object) {
    if constexpr (std::is_base_of_v<Vexo::StaticRuntimeBatchingItem, T>) {
        KeepFileIdRuleOf(object);
    } else if constexpr (std::is_same_v<T, Vexo::RuntimeMeshCombiner>) {
        for (const auto& item : object.Sprites)
            if (item) KeepFileIdRuleOf(*item);
    }
}

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "binary record check failed: %s\n", what);
    std::abort();
}

// Reads `data` as a T (value types start from zero), then checks that the object's bytes
// read back to an object with the same bytes.
template <class T>
void CheckType(Data data) {
    constexpr bool isValue = std::is_trivially_copyable_v<T>;
    const auto start = []() -> std::shared_ptr<T> {
        if constexpr (isValue) {
            return std::make_shared<T>(ByteSerializerFields::ZeroValue<T>());
        } else {
            return nullptr; // record types may not be copyable
        }
    };
    std::shared_ptr<T> first;
    try {
        first = ByteSerializer::Deserialize<T>(data, start());
    } catch (const ByteSerializerException&) {
        return;
    } catch (const std::out_of_range&) {
        return;
    }
    // The storage's entry point never raises, whatever the bytes. It logs why it refused them,
    // which would only flood the output here.
    std::shared_ptr<void> loaded;
    const bool logging = Engine::Log::Enabled();
    Engine::Log::SetEnabled(false);
    ByteSerializer().TryLoad(Engine::Reflect::TypeOf<T>(), loaded, data);
    Engine::Log::SetEnabled(logging);
    if (!first) return;
    KeepFileIdRule(*first);
    // Written through T's own writer: a subtype carried inside T has no key of its own.
    const auto write = [](const std::shared_ptr<T>& object) {
        ByteSerializer::Serialize(object.get(), typeid(T));
        return ByteSerializer::ToArray();
    };
    const std::vector<std::uint8_t> once = write(first);
    std::shared_ptr<T> second;
    try {
        second = ByteSerializer::Deserialize<T>(once, start());
    } catch (const std::exception&) {
        Fail("written bytes do not read back");
    }
    if (!second) {
        if (!once.empty()) Fail("written bytes read back as nothing");
        return;
    }
    if (write(second) != once) Fail("a second write differs from the first");
}

using Check = void (*)(Data);

inline const std::vector<Check>& Checks() {
    static const std::vector<Check> checks = {
        &CheckType<EditorFileReference>,     &CheckType<WebSocketEntry>,       &CheckType<Vexo::Helpers::VertexHelper>,
        &CheckType<BinaryTest::TestSprite>,  &CheckType<BinaryTest::TestBase>, &CheckType<Engine::Vector2>,
        &CheckType<Engine::Vector3>,         &CheckType<Engine::Vector4>,      &CheckType<Engine::Quaternion>,
        &CheckType<Engine::Rect>,            &CheckType<Engine::Color>,        &CheckType<Engine::Matrix4x4>,
        &CheckType<Engine::Bounds>,
        // clang-format off
        &CheckType<Vexo::RuntimeMeshCombiner>, &CheckType<Vexo::StaticRuntimeBatchingItem>,
        &CheckType<Vexo::RuntimeSprite>,
        // clang-format on
    };
    return checks;
}

// Selector bytes of the seeds: the position of the type in Checks().
enum Selector : std::uint8_t {
    SelectEditorFileReference,
    SelectWebSocketEntry,
    SelectVertexHelper,
    SelectTestSprite,
    SelectTestBase,
    SelectVector2,
    SelectVector3,
    SelectVector4,
    SelectQuaternion,
    SelectRect,
    SelectColor,
    SelectMatrix4x4,
    SelectBounds,
    SelectRuntimeMeshCombiner,
    SelectStaticRuntimeBatchingItem,
    SelectRuntimeSprite,
};

inline void EnsureRegistered() {
    Vexo::RegisterFrameworkFolders();
    if (!ByteSerializer::CanSerialize(typeid(BinaryTest::TestSprite))) BinaryTest::RegisterTestRecords();
}

inline void Run(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return;
    EnsureRegistered();
    const std::vector<Check>& checks = Checks();
    checks[bytes[0] % checks.size()](Data(bytes + 1, size - 1));
}

} // namespace BinaryFuzz
