/*
 * Takes the reads that the cursor's inline code leaves over: varints it cannot finish in one or
 * two bytes, and text with non-ASCII bytes.
 */
#include "ExternalShared/serialization/ByteReadCursor.h"

#include "Engine/core/Utf.h"

ByteReadCursor::Step ByteReadCursor::Int32At(const std::uint8_t* bytes, std::size_t size, int offset,
                                             int blockEnd, int wireType) {
    // The shared fields first: a failure leaves them where the primitive would.
    S::ReadOffset = offset;
    S::BlockEnd = blockEnd;
    S::CurrentWireType = wireType;
    int value = 0;
    // The returned byte count is not needed, since ReadOffset has already moved past the varint.
    S::TryReadInt32Variant(Data(bytes, size), value);
    return {value, S::ReadOffset};
}

void ByteReadCursor::AssignText(std::optional<std::string>& target, std::string_view text) {
    if (Engine::Utf::IsValidUtf8(text)) {
        if (target) {
            target->assign(text);
        } else {
            target.emplace(text);
        }
        return;
    }
    target = Engine::Utf::Utf8Sanitize(text);
}
