// Encode and decode of a realistic record (a sheet of 1,000 sprite-like records with
// vectors, strings and ints) in the binary record format, against protobuf's coded streams
// writing and reading the very same bytes.
#include "ExternalShared/serialization/ByteReadCursor.h"
#include "ExternalShared/serialization/ByteSerializer.h"
#include "ExternalShared/serialization/ByteSerializerFields.h"
#include "ExternalShared/serialization/records/MathRecordPairs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifdef QUABB_HAVE_PROTOBUF
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#endif

namespace {

using S = ByteSerializer;
using F = ByteSerializerFields;

// 1 Name, 2 Atlas (strings), 3 Position (Vector3), 4 Pivot (Vector2), 5 Uv (Rect), 6 Order,
// 7 Layer (varints).
struct BenchSprite {
    // Absent and empty are different values here: an absent string writes nothing, an empty one
    // still writes its key and a zero length.
    std::optional<std::string> Name;
    std::optional<std::string> Atlas;
    Engine::Vector3 Position;
    Engine::Vector2 Pivot;
    Engine::Rect Uv;
    int Order = 0;
    int Layer = 0;
};

// 1 Name (string), 2 Sprites (list of records).
struct BenchSheet {
    std::optional<std::string> Name;
    std::shared_ptr<std::vector<std::shared_ptr<BenchSprite>>> Sprites;
};

// Maps the sprite to numbered fields. ToBSArray writes them in ascending order, and ReadFields
// receives this type as its template argument to reach ReadField. Numbers, order and kinds must
// agree with PbEncode and PbDecode, or CheckSameBytes aborts the run.
struct BenchSpriteExtension {
    static void ToBSArray(const BenchSprite& v) {
        F::String(1, v.Name);
        F::String(2, v.Atlas);
        F::ValueRecord<Vector3Extension>(3, v.Position);
        F::ValueRecord<Vector2Extension>(4, v.Pivot);
        F::ValueRecord<RectExtension>(5, v.Uv);
        F::Int32(6, v.Order);
        F::Int32(7, v.Layer);
    }
    static std::shared_ptr<BenchSprite> FromBSArray(std::shared_ptr<BenchSprite> v, S::Data d) {
        return F::ReadFields<BenchSpriteExtension>(std::move(v), d);
    }
    static bool ReadField(BenchSprite& v, int field, ByteReadCursor& c) {
        switch (field) {
        case 1: c.ReadString(v.Name); return true;
        case 2: c.ReadString(v.Atlas); return true;
        case 3: v.Position = F::ReadValueRecord<Vector3Extension, Engine::Vector3>(c); return true;
        case 4: v.Pivot = F::ReadValueRecord<Vector2Extension, Engine::Vector2>(c); return true;
        case 5: v.Uv = F::ReadValueRecord<RectExtension, Engine::Rect>(c); return true;
        case 6: v.Order = c.ReadInt32Variant(); return true;
        case 7: v.Layer = c.ReadInt32Variant(); return true;
        // An unknown number leaves the cursor where it was and reports that nothing was read.
        default: return false;
        }
    }
};

struct BenchSheetExtension {
    static void ToBSArray(const BenchSheet& v) {
        F::String(1, v.Name);
        F::RecordList<BenchSpriteExtension>(2, v.Sprites.get());
    }
    static std::shared_ptr<BenchSheet> FromBSArray(std::shared_ptr<BenchSheet> v, S::Data d) {
        return F::ReadFields<BenchSheetExtension>(std::move(v), d);
    }
    static bool ReadField(BenchSheet& v, int field, ByteReadCursor& c) {
        switch (field) {
        case 1: c.ReadString(v.Name); return true;
        case 2:
            // A new list replaces the old one, so a second field 2 would start over instead of
            // appending. PbDecode does the same.
            v.Sprites = std::make_shared<std::vector<std::shared_ptr<BenchSprite>>>();
            F::ReadRecordList<BenchSpriteExtension>(c, *v.Sprites);
            return true;
        default: return false;
        }
    }
};

// The values vary so that absent strings and zeros occur among the records. Sprite 30, for
// example, has an atlas, position (15, 13, 0), pivot (0.5, 0), order 90 and layer 2; sprite 31 has
// no atlas.
BenchSheet MakeSheet() {
    BenchSheet sheet;
    sheet.Name = "characters";
    sheet.Sprites = std::make_shared<std::vector<std::shared_ptr<BenchSprite>>>();
    for (int i = 0; i < 1000; ++i) {
        auto s = std::make_shared<BenchSprite>();
        s->Name = "sprite_" + std::to_string(i);
        s->Atlas = i % 3 == 0 ? std::optional<std::string>("atlas_main") : std::nullopt;
        s->Position = {static_cast<float>(i) * 0.5f, static_cast<float>(i % 17), i % 5 == 0 ? 0.0f : -1.25f};
        s->Pivot = {0.5f, i % 2 == 0 ? 0.0f : 0.5f};
        s->Uv = {static_cast<float>(i % 32) / 32.0f, static_cast<float>(i / 32) / 32.0f, 1.0f / 32.0f, 1.0f / 32.0f};
        s->Order = i * 3;
        s->Layer = i % 4;
        sheet.Sprites->push_back(std::move(s));
    }
    return sheet;
}

const BenchSheet& Sheet() {
    // Built on first use and then shared, so both encoders read the same objects in memory.
    static const BenchSheet sheet = MakeSheet();
    return sheet;
}

const std::vector<std::uint8_t>& SheetBytes() {
    // Encoded once through the serializer's static writer. The first call restarts that writer, so
    // it must not fall in the middle of another encoding.
    static const std::vector<std::uint8_t> bytes = [] {
        S::InitializeWrite();
        BenchSheetExtension::ToBSArray(Sheet());
        return S::ToArray();
    }();
    return bytes;
}

#ifdef QUABB_HAVE_PROTOBUF
// Defined with the peer below. Both sides run it first, so they start timing from the same heap.
void CheckSameBytes();
#endif

void BM_BinaryRecordEncode(benchmark::State& state) {
#ifdef QUABB_HAVE_PROTOBUF
    CheckSameBytes();
#endif
    const BenchSheet& sheet = Sheet();
    for (auto _ : state) {
        // The writer is static state, so each round has to restart it; without this the rounds
        // would not be separate encodings.
        S::InitializeWrite();
        BenchSheetExtension::ToBSArray(sheet);
        benchmark::DoNotOptimize(S::Buffer.data());
    }
    // WriteOffset is read after the loop and stands for the length of one encoding, the last
    // round's, which is then multiplied by the rounds.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * S::WriteOffset);
}
BENCHMARK(BM_BinaryRecordEncode);

void BM_BinaryRecordDecode(benchmark::State& state) {
#ifdef QUABB_HAVE_PROTOBUF
    CheckSameBytes();
#endif
    const std::vector<std::uint8_t>& bytes = SheetBytes();
    for (auto _ : state) {
        // Comes before each decode, here as in CheckSameBytes. The decoded sheet is freed at the
        // end of the round, inside the timing, just as in the protobuf loop.
        S::InitializeRead();
        auto sheet = BenchSheetExtension::FromBSArray(nullptr, bytes);
        benchmark::DoNotOptimize(sheet);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_BinaryRecordDecode);

#ifdef QUABB_HAVE_PROTOBUF

namespace pb = google::protobuf::io;

// The same layout through protobuf's streams: nested sizes are computed first, as generated
// protobuf code does, since the stream cannot patch a length afterwards.
std::uint32_t VarintSize(std::uint32_t v) { return static_cast<std::uint32_t>(pb::CodedOutputStream::VarintSize32(v)); }

// The key is sized without its wire type, since the low three bits do not change how many bytes it
// takes. "sprite_30" in field 1 takes 1 + 1 + 9 = 11 bytes.
std::uint32_t StringFieldSize(int field, const std::optional<std::string>& s) {
    if (!s) return 0;
    return VarintSize(static_cast<std::uint32_t>(field << 3)) + VarintSize(static_cast<std::uint32_t>(s->size())) +
           static_cast<std::uint32_t>(s->size());
}
std::uint32_t FloatsSize(const float* c, int n) {
    std::uint32_t size = 0;
    // A component that is not zero takes a one-byte key and four bytes of float; a zero one is
    // left out, as in PbFloats. Position (15, 13, 0) gives 10.
    for (int i = 0; i < n; ++i) size += c[i] != 0.0f ? 5u : 0u;
    return size;
}
// The 1 is the key, a single byte for fields 6 and 7. Order 90 takes 2 bytes and order 2997 takes
// 3. Meant for values from zero up, which is what MakeSheet produces.
std::uint32_t IntFieldSize(int v) { return v == 0 ? 0 : 1 + VarintSize(static_cast<std::uint32_t>(v)); }

struct SpriteSizes {
    // The first three are contents only, without key and length. The total covers the whole sprite
    // but not the length written in front of it, which PbEncode adds.
    std::uint32_t position, pivot, uv, total;
};

SpriteSizes SizeOf(const BenchSprite& s) {
    const float p[3] = {s.Position.x, s.Position.y, s.Position.z};
    const float v[2] = {s.Pivot.x, s.Pivot.y};
    const float u[4] = {s.Uv.x, s.Uv.y, s.Uv.width, s.Uv.height};
    // Sprite 30 comes to 11 for the name, 12 for the atlas, 6 for the keys and lengths, 10 + 5 +
    // 15 for the floats and 2 + 2 for the ints: 63 bytes.
    SpriteSizes sizes{FloatsSize(p, 3), FloatsSize(v, 2), FloatsSize(u, 4), 0};
    // 6: key and one-byte length of each of the three value records (each under 128 bytes).
    sizes.total = StringFieldSize(1, s.Name) + StringFieldSize(2, s.Atlas) + 6 + sizes.position + sizes.pivot +
                  sizes.uv + IntFieldSize(s.Order) + IntFieldSize(s.Layer);
    return sizes;
}

void PbString(pb::CodedOutputStream& out, int field, const std::optional<std::string>& s) {
    if (!s) return;
    // The 2 is the wire type for length-delimited data, so field 1 gets the key 1 << 3 | 2 = 10.
    out.WriteTag(static_cast<std::uint32_t>(field << 3 | 2));
    out.WriteVarint32(static_cast<std::uint32_t>(s->size()));
    out.WriteRaw(s->data(), static_cast<int>(s->size()));
}
// The size goes out before the floats, so it must come from FloatsSize over the same values. If
// all are zero, the key and a length of 0 are still written.
void PbFloats(pb::CodedOutputStream& out, int field, std::uint32_t size, const float* c, int n) {
    out.WriteTag(static_cast<std::uint32_t>(field << 3 | 2));
    out.WriteVarint32(size);
    for (int i = 0; i < n; ++i) {
        if (c[i] == 0.0f) continue;
        // Components are numbered from 1 and carry wire type 5, four fixed bytes: the first has
        // key 13, the second 21.
        out.WriteTag(static_cast<std::uint32_t>((i + 1) << 3 | 5));
        std::uint32_t bits;
        std::memcpy(&bits, &c[i], 4);
        out.WriteLittleEndian32(bits);
    }
}
void PbInt(pb::CodedOutputStream& out, int field, int v) {
    if (v == 0) return;
    out.WriteTag(static_cast<std::uint32_t>(field << 3));
    out.WriteVarint32SignExtended(v);
}

// Works in two passes: the first sizes each sprite and the list, the second writes with those
// sizes. The caller keeps the sizes vector, so later rounds reuse its memory. The target must have
// room for the whole encoding.
std::size_t PbEncode(const BenchSheet& sheet, std::vector<SpriteSizes>& sizes, std::uint8_t* target, int capacity) {
    sizes.clear();
    // The list's content opens with the number of sprites, which takes 2 bytes for 1000. Each
    // sprite then adds its length prefix and its body, so sprite 30 adds 1 + 63.
    std::uint32_t listContent = VarintSize(static_cast<std::uint32_t>(sheet.Sprites->size()));
    for (const auto& s : *sheet.Sprites) {
        sizes.push_back(SizeOf(*s));
        listContent += VarintSize(sizes.back().total) + sizes.back().total;
    }
    pb::ArrayOutputStream array(target, capacity);
    pb::CodedOutputStream out(&array);
    PbString(out, 1, sheet.Name);
    // The whole list is one length-delimited field: a count, then sprites that each have a length
    // but no key of their own.
    out.WriteTag(2 << 3 | 2);
    out.WriteVarint32(listContent);
    out.WriteVarint32(static_cast<std::uint32_t>(sheet.Sprites->size()));
    std::size_t i = 0;
    for (const auto& s : *sheet.Sprites) {
        // Relies on both passes walking the sprites in the same order.
        const SpriteSizes& z = sizes[i++];
        out.WriteVarint32(z.total);
        PbString(out, 1, s->Name);
        PbString(out, 2, s->Atlas);
        const float p[3] = {s->Position.x, s->Position.y, s->Position.z};
        const float v[2] = {s->Pivot.x, s->Pivot.y};
        const float u[4] = {s->Uv.x, s->Uv.y, s->Uv.width, s->Uv.height};
        PbFloats(out, 3, z.position, p, 3);
        PbFloats(out, 4, z.pivot, v, 2);
        PbFloats(out, 5, z.uv, u, 4);
        PbInt(out, 6, s->Order);
        PbInt(out, 7, s->Layer);
    }
    out.Trim();
    return static_cast<std::size_t>(out.ByteCount());
}

// Fills only the components that are present, so the caller must hand in zeros for the ones the
// writer left out.
void PbReadFloats(pb::CodedInputStream& in, float* c, int n) {
    std::uint32_t length = 0;
    in.ReadVarint32(&length);
    // The limit makes ReadTag return 0 at the end of this record, which ends the loop; PopLimit
    // then brings back the sprite's own limit.
    const auto limit = in.PushLimit(static_cast<int>(length));
    while (const std::uint32_t tag = in.ReadTag()) {
        const int field = static_cast<int>(tag >> 3);
        std::uint32_t bits = 0;
        if ((tag & 7) != 5 || !in.ReadLittleEndian32(&bits)) break;
        // A number outside 1 to n is read but not stored, which keeps the write within the
        // caller's array.
        if (field >= 1 && field <= n) std::memcpy(&c[field - 1], &bits, 4);
    }
    in.PopLimit(limit);
}

// Walks the bytes with nested limits, one for the list, one for each sprite and one for each group
// of floats. Every inner loop ends when ReadTag returns 0 at its limit, and limits are popped in
// the reverse order of pushing.
std::shared_ptr<BenchSheet> PbDecode(const std::vector<std::uint8_t>& bytes) {
    pb::CodedInputStream in(bytes.data(), static_cast<int>(bytes.size()));
    auto sheet = std::make_shared<BenchSheet>();
    while (const std::uint32_t tag = in.ReadTag()) {
        if (tag == (1 << 3 | 2)) {
            std::string name;
            std::uint32_t length = 0;
            in.ReadVarint32(&length);
            in.ReadString(&name, static_cast<int>(length));
            sheet->Name = std::move(name);
        } else if (tag == (2 << 3 | 2)) {
            std::uint32_t length = 0, count = 0;
            in.ReadVarint32(&length);
            const auto listLimit = in.PushLimit(static_cast<int>(length));
            // The count belongs to the list's content, so it is read after the limit has been set.
            in.ReadVarint32(&count);
            sheet->Sprites = std::make_shared<std::vector<std::shared_ptr<BenchSprite>>>();
            sheet->Sprites->reserve(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                std::uint32_t size = 0;
                in.ReadVarint32(&size);
                const auto limit = in.PushLimit(static_cast<int>(size));
                // Starts from the defaults, which supply what the writer omitted: absent strings
                // and zero ints.
                auto s = std::make_shared<BenchSprite>();
                while (const std::uint32_t t = in.ReadTag()) {
                    std::uint32_t n = 0;
                    switch (t >> 3) {
                    case 1:
                    // Both strings are read the same way, and the field number then picks the
                    // target. Assigning makes the optional present even for an empty text.
                    case 2: {
                        std::string text;
                        in.ReadVarint32(&n);
                        in.ReadString(&text, static_cast<int>(n));
                        ((t >> 3) == 1 ? s->Name : s->Atlas) = std::move(text);
                        break;
                    }
                    case 3: {
                        float c[3] = {0, 0, 0};
                        PbReadFloats(in, c, 3);
                        s->Position = {c[0], c[1], c[2]};
                        break;
                    }
                    case 4: {
                        float c[2] = {0, 0};
                        PbReadFloats(in, c, 2);
                        s->Pivot = {c[0], c[1]};
                        break;
                    }
                    case 5: {
                        float c[4] = {0, 0, 0, 0};
                        PbReadFloats(in, c, 4);
                        s->Uv = {c[0], c[1], c[2], c[3]};
                        break;
                    }
                    case 6: in.ReadVarint32(&n); s->Order = static_cast<int>(n); break;
                    case 7: in.ReadVarint32(&n); s->Layer = static_cast<int>(n); break;
                    default: break;
                    }
                }
                in.PopLimit(limit);
                sheet->Sprites->push_back(std::move(s));
            }
            in.PopLimit(listLimit);
        }
    }
    return sheet;
}

bool SameSprite(const BenchSprite& a, const BenchSprite& b) {
    // Exact float comparison is right here, because the format carries the bits unchanged and
    // nothing is computed on the way.
    return a.Name == b.Name && a.Atlas == b.Atlas && a.Position == b.Position && a.Pivot == b.Pivot &&
           a.Uv.x == b.Uv.x && a.Uv.y == b.Uv.y && a.Uv.width == b.Uv.width && a.Uv.height == b.Uv.height &&
           a.Order == b.Order && a.Layer == b.Layer;
}

bool SameSheet(const BenchSheet& a, const BenchSheet& b) {
    // A missing list counts as a difference, even when both sides lack it. Equal sizes let the
    // loop use one index for both.
    if (a.Name != b.Name || !a.Sprites || !b.Sprites || a.Sprites->size() != b.Sprites->size()) return false;
    for (std::size_t i = 0; i < a.Sprites->size(); ++i) {
        if (!SameSprite(*a.Sprites->at(i), *b.Sprites->at(i))) return false;
    }
    return true;
}

// Both encoders must produce the same bytes, or the comparison means nothing.
void CheckSameBytes() {
    // The static runs the check once per process, on the first benchmark that calls it; later
    // calls only find it done.
    static const bool checked = [] {
        // The 64 spare bytes leave room for a somewhat longer encoding, so that it shows up as a
        // difference in the comparison.
        std::vector<std::uint8_t> target(SheetBytes().size() + 64);
        std::vector<SpriteSizes> sizes;
        // Shrinks the buffer to what was written, so the comparison below covers the length as
        // well as the content.
        target.resize(PbEncode(Sheet(), sizes, target.data(), static_cast<int>(target.size())));
        if (target != SheetBytes()) {
            std::fprintf(stderr, "protobuf encoding differs from the binary record format\n");
            std::abort();
        }
        // Both decoders must give back the sheet that was written, field for field.
        S::InitializeRead();
        const auto ours = BenchSheetExtension::FromBSArray(nullptr, SheetBytes());
        const auto peer = PbDecode(SheetBytes());
        if (!SameSheet(*ours, Sheet()) || !SameSheet(*peer, Sheet())) {
            std::fprintf(stderr, "a decoder does not give back the sheet\n");
            std::abort();
        }
        return true;
    }();
    benchmark::DoNotOptimize(checked);
}

void BM_BinaryRecordEncodeProtobuf(benchmark::State& state) {
    CheckSameBytes();
    const BenchSheet& sheet = Sheet();
    // Buffer and sizes are allocated before the loop, so the rounds time the encoding and not
    // these allocations.
    std::vector<std::uint8_t> target(SheetBytes().size() + 64);
    std::vector<SpriteSizes> sizes;
    std::size_t written = 0;
    for (auto _ : state) {
        written = PbEncode(sheet, sizes, target.data(), static_cast<int>(target.size()));
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * written));
}
BENCHMARK(BM_BinaryRecordEncodeProtobuf);

void BM_BinaryRecordDecodeProtobuf(benchmark::State& state) {
    CheckSameBytes();
    // The input is the binary record format's own output, so both decoders read identical bytes.
    const std::vector<std::uint8_t>& bytes = SheetBytes();
    for (auto _ : state) {
        auto sheet = PbDecode(bytes);
        benchmark::DoNotOptimize(sheet);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_BinaryRecordDecodeProtobuf);

#endif

} // namespace
