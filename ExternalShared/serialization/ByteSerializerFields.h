#pragma once

#include "ExternalShared/serialization/ByteReadCursor.h"
#include "ExternalShared/serialization/ByteSerializer.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace ByteSerializerDetail {
template <class T>
struct IsSharedPointer : std::false_type {};
template <class T>
struct IsSharedPointer<std::shared_ptr<T>> : std::true_type {};
template <class T>
inline constexpr bool IsPointer = IsSharedPointer<T>::value;
} // namespace ByteSerializerDetail

// The field rules every record pair follows, one per member kind, so each pair is a plain
// list of its fields. Writers skip what the rules leave out (zero numbers, false, null
// strings, null records, absent lists); readers replace the member with what was read.
class ByteSerializerFields {
public:
    using S = ByteSerializer;
    using Data = ByteSerializer::Data;

    // ---- writing ----

    static void Int32(int field, int value) {
        if (value != 0) S::WriteInt32Field(field, value);
    }
    template <class E>
        requires std::is_enum_v<E>
    static void Enum(int field, E value) {
        Int32(field, static_cast<int>(value));
    }
    static void UInt64(int field, std::uint64_t value) {
        if (value == 0) return;
        S::WriteToken(field, WireType::Variant);
        S::WriteUInt64Variant(value);
    }
    static void Bool(int field, bool value) {
        if (!value) return;
        S::WriteToken(field, WireType::Variant);
        S::WriteInt32Variant(1);
    }
    // -0.0 compares equal to 0 and is left out; NaN is written.
    static void Float(int field, float value) {
        if (value != 0.0f) S::WriteFloatField(field, value);
    }
    static void String(int field, const std::optional<std::string>& value) {
        if (value) S::WriteStringField(field, *value);
    }
    // A value-type record member is always written, an all-zero one as the empty block.
    template <class Pair, class T>
    static void ValueRecord(int field, const T& value) {
        if constexpr (requires { Pair::WriteField(field, value); }) {
            Pair::WriteField(field, value); // the same bytes, written in one pass
        } else {
            const int offset = S::WriteBlockField(field);
            Pair::ToBSArray(value);
            S::EndOffset(offset);
        }
    }
    template <class Pair, class T>
    static void Record(int field, const std::shared_ptr<T>& value) {
        if (!value) return;
        const int offset = S::WriteBlockField(field);
        Pair::ToBSArray(*value);
        S::EndOffset(offset);
    }
    // Elements of reference type may be null pointers (written as empty blocks); elements of
    // value type are written whole. `list` null means the list does not exist.
    template <class Pair, class List>
    static void RecordList(int field, const List* list) {
        if (list == nullptr) return;
        const int offset = S::WriteBlockField(field);
        S::WriteInt32Variant(Count(*list));
        ForEach(*list, [](const auto& element) {
            const int elementOffset = S::GetOffset();
            if constexpr (ByteSerializerDetail::IsPointer<std::remove_cvref_t<decltype(element)>>) {
                if (element) Pair::ToBSArray(*element);
            } else {
                Pair::ToBSArray(element);
            }
            S::EndOffset(elementOffset);
        });
        S::EndOffset(offset);
    }
    template <class List>
    static void IntList(int field, const List* list) {
        ScalarList(field, list, [](int element) { S::WriteInt32Variant(element); });
    }
    template <class List>
    static void StringList(int field, const List* list) {
        ScalarList(field, list, [](const auto& element) { S::WriteString(element); });
    }

    // ---- reading ----

    // Every field zero (a quaternion's w too, unlike its default constructor).
    template <class T>
    static T ZeroValue() {
        if constexpr (std::is_trivially_copyable_v<T>) {
            T value;
            std::memset(static_cast<void*>(&value), 0, sizeof(T));
            return value;
        } else {
            return T{};
        }
    }
    // A value-type record member starts from the all-zero value.
    template <class Pair, class T>
    static T ReadValueRecord(Data data) {
        ByteReadCursor cursor(data);
        T value = ReadValueRecord<Pair, T>(cursor);
        cursor.Store();
        return value;
    }
    // A reference-type record member is always a new object, also for an empty block.
    template <class Pair, class T>
    static std::shared_ptr<T> ReadRecord(Data data) {
        ByteReadCursor cursor(data);
        std::shared_ptr<T> value = ReadRecord<Pair, T>(cursor);
        cursor.Store();
        return value;
    }
    // Fills `list` (a std::vector or a BufferedList) with the elements of a list block; an
    // element of reference type is never null.
    template <class Pair, class List>
    static void ReadRecordList(Data data, List& list) {
        ByteReadCursor cursor(data);
        ReadRecordList<Pair>(cursor, list);
        cursor.Store();
    }
    template <class List>
    static void ReadIntList(Data data, List& list) {
        ByteReadCursor cursor(data);
        ReadIntList(cursor, list);
        cursor.Store();
    }
    template <class List>
    static void ReadStringList(Data data, List& list) {
        ByteReadCursor cursor(data);
        ReadStringList(cursor, list);
        cursor.Store();
    }

    // Reads the fields of one record of a reference type: `readField(record, field)` reads a
    // field it knows and answers true, or answers false so the field is skipped. A record is
    // made at the first field when none is given; data without fields gives `value` back.
    template <class T, class ReadField>
    static std::shared_ptr<T> ReadFields(std::shared_ptr<T> value, Data data, ReadField&& readField) {
        int field = S::ReadToken(data);
        if (field > 0 && !value) value = std::make_shared<T>();
        while (field > 0) {
            if (!readField(*value, field)) S::ReadSkip(data);
            field = S::ReadToken(data);
        }
        return value;
    }

    // ---- reading through a cursor ----
    //
    // The same reads with the position held in a ByteReadCursor. A pair opts in with
    //     static bool ReadField(T& record, int field, ByteReadCursor& cursor)
    // (a value pair with `static T Read(ByteReadCursor&, T value)`); its FromBSArray is then
    // ReadFields<Pair>(value, data), and the helpers below read it as a member or an element
    // without going back to the shared fields. Pairs without a cursor form are run with the
    // position stored before and loaded after.

    template <class Pair, class T>
    static constexpr bool HasFieldReader = requires(T& record, ByteReadCursor& cursor) {
        { Pair::ReadField(record, 1, cursor) } -> std::same_as<bool>;
    };
    template <class Pair, class T>
    static constexpr bool HasValueReader = requires(T value, ByteReadCursor& cursor) {
        { Pair::Read(cursor, value) } -> std::same_as<T>;
    };

    // FromBSArray of a pair with a field reader.
    template <class Pair, class T>
    static std::shared_ptr<T> ReadFields(std::shared_ptr<T> value, Data data) {
        ByteReadCursor cursor(data);
        int field = cursor.ReadToken();
        if (field > 0 && !value) value = std::make_shared<T>();
        while (field > 0) {
            if (!Pair::ReadField(*value, field, cursor)) cursor.ReadSkip();
            field = cursor.ReadToken();
        }
        cursor.Store();
        return value;
    }
    // The fields of a record into `record`, which exists.
    template <class Pair, class T>
    static void ReadFieldsInto(ByteReadCursor& cursor, T& record) {
        int field = cursor.ReadToken();
        while (field > 0) {
            if (!Pair::ReadField(record, field, cursor)) cursor.ReadSkip();
            field = cursor.ReadToken();
        }
    }
    template <class Pair, class T>
    static T ReadValueRecord(ByteReadCursor& cursor) {
        const MemoryOffset token = cursor.ReadStartSubItem();
        T value;
        if constexpr (HasValueReader<Pair, T>) {
            value = Pair::Read(cursor, ZeroValue<T>());
        } else {
            cursor.Store();
            value = Pair::FromBSArray(ZeroValue<T>(), cursor.data());
            cursor.Load();
        }
        cursor.ReadEndSubItem(token);
        return value;
    }
    template <class Pair, class T>
    static std::shared_ptr<T> ReadRecord(ByteReadCursor& cursor) {
        const MemoryOffset token = cursor.ReadStartSubItem();
        auto value = std::make_shared<T>();
        if constexpr (HasFieldReader<Pair, T>) {
            ReadFieldsInto<Pair>(cursor, *value);
        } else {
            cursor.Store();
            Pair::FromBSArray(value, cursor.data());
            cursor.Load();
        }
        cursor.ReadEndSubItem(token);
        return value;
    }
    template <class Pair, class List>
    static void ReadRecordList(ByteReadCursor& cursor, List& list) {
        ReadList(cursor, list, [](ByteReadCursor& c) {
            using Element = typename List::value_type;
            if constexpr (ByteSerializerDetail::IsPointer<Element>) {
                return ReadRecord<Pair, typename Element::element_type>(c);
            } else {
                return ReadValueRecord<Pair, Element>(c);
            }
        });
    }
    template <class List>
    static void ReadIntList(ByteReadCursor& cursor, List& list) {
        ReadList(cursor, list, [](ByteReadCursor& c) { return c.ReadInt32Variant(); });
    }
    template <class List>
    static void ReadStringList(ByteReadCursor& cursor, List& list) {
        ReadList(cursor, list, [](ByteReadCursor& c) { return c.ReadString(); });
    }

    // ---- included subtype ----

    // Writes a `Sub` carried inside its base's record under `tag`, before the base's own
    // fields; any other subtype of Base is an error naming both types.
    template <class Base, class Sub, class SubPair>
    static void IncludedSubtype(int tag, const Base& value, const char* baseName) {
        const std::type_info& actual = typeid(value);
        if (actual == typeid(Sub)) {
            const int offset = S::WriteBlockField(tag);
            SubPair::ToBSArray(static_cast<const Sub&>(value));
            S::EndOffset(offset);
        } else if (actual != typeid(Base)) {
            throw ByteSerializerException(std::string("Unexpected Type: Parent: ") + baseName +
                                          ", Child: " + TypeName(actual));
        }
    }
    // Reads the `tag` block: the object being read becomes a new Sub, filled by Sub's
    // reader; the base's fields that follow go into it.
    template <class Sub, class SubPair, class Base>
    static void ReadIncludedSubtype(Data data, std::shared_ptr<Base>& value) {
        const MemoryOffset token = S::ReadStartSubItem(data);
        std::shared_ptr<Sub> sub = SubPair::FromBSArray(nullptr, data);
        // An empty block still stands for a Sub: the base's fields must not land on nothing.
        if (!sub) sub = std::make_shared<Sub>();
        S::ReadEndSubItem(token);
        value = std::move(sub);
    }

    // Simple name of a type for messages: the registry's name when it has one.
    static std::string TypeName(const std::type_info& type);

private:
    template <class List>
    static int Count(const List& list) {
        if constexpr (requires { list.Length; }) {
            return list.Length;
        } else {
            return static_cast<int>(list.size());
        }
    }
    template <class List, class Fn>
    static void ForEach(const List& list, Fn&& fn) {
        if constexpr (requires { list.Length; }) {
            for (int i = 0; i < list.Length; ++i) fn(list.Buffer[i]);
        } else {
            for (const auto& element : list) fn(element);
        }
    }
    template <class List, class WriteElement>
    static void ScalarList(int field, const List* list, WriteElement&& writeElement) {
        if (list == nullptr) return;
        const int offset = S::WriteBlockField(field);
        S::WriteInt32Variant(Count(*list));
        ForEach(*list, writeElement);
        S::EndOffset(offset);
    }
    template <class List, class ReadElement>
    static void ReadList(ByteReadCursor& outer, List& list, ReadElement&& readElement) {
        // A copy that never escapes stays in registers across the elements.
        ByteReadCursor cursor = outer;
        const MemoryOffset token = cursor.ReadStartSubItem();
        const int count = cursor.ReadCount();
        if constexpr (requires { list.MakeLargerThan(count); }) {
            list.Length = 0;
            list.MakeLargerThan(count);
            for (int i = 0; i < count; ++i) list.Buffer[i] = readElement(cursor);
            list.Length = count;
        } else {
            list.clear();
            list.reserve(static_cast<std::size_t>(count));
            for (int i = 0; i < count; ++i) list.push_back(readElement(cursor));
        }
        cursor.ReadEndSubItem(token);
        outer = cursor;
    }
};
