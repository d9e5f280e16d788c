// The runtime atlas: where the packer puts pictures, shared and separate requests, loads
// answered now or later, repacks at the same size and with growth (pictures copied over),
// elements told and dropped, a request that cannot fit leaving the atlas as it was, and atlases
// no living element holds released.

#include "AtlasTestSupport.h"

#include "Engine/core/Log.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/render/Drawing.h"
#include "Engine/render/Shader.h"

#include <algorithm>

namespace AtlasTests {
namespace {

using Vexo::RuntimeAtlas;

// A place in pixels as uvs of a texture of that size (the height defaults to the width).
Engine::Rect Uv(float x, float y, float w, float h, float size = 1024.0f, float height = 0.0f) {
    // A height of 0 means a square texture. For 256 x 128, y and h are divided by 128 while x and
    // w are divided by 256.
    const float across = height > 0.0f ? height : size;
    return {x / size, y / across, w / size, h / across};
}

TEST_F(AtlasTest, PackerPlacesPicturesInTheDocumentedCorners) {
    auto atlas = RuntimeAtlas::GetAtlas("hud");
    auto first = Picture("first", 100, 50);
    auto second = Picture("second", 100, 50);
    auto taller = Picture("taller", 100, 60);
    TestElement* element = Element("e");
    atlas->GetTexture(first, nullptr, element);
    // The place needs 102 x 52 pixels with one pixel of margin on each side. Although 64 rows
    // would do, the height is 128 as well.
    EXPECT_EQ(atlas->TextureSize(), Engine::Vector2(128, 128)) << "the smallest texture holds the one place";
    EXPECT_EQ(element->lastUv, Uv(1, 1, 100, 50, 128));

    // The root was cut across: a 1024 x 50 strip and the rest from y = 52.
    const Vexo::AtlasNode* root = atlas->Root();
    // Spare room is 1024 - 100 = 924 across and 1024 - 50 = 974 upward, so the first cut is
    // horizontal. The upper child starts two pixels above the strip and keeps 1024 - 52 = 972
    // rows.
    ASSERT_TRUE(root->HasChildren());
    EXPECT_EQ(root->child[0]->m_Width, 1024.0f);
    EXPECT_EQ(root->child[0]->m_Height, 50.0f);
    EXPECT_EQ(root->child[1]->m_YMin, 52.0f);
    EXPECT_EQ(root->child[1]->m_Height, 972.0f);

    // The second picture has the strip's height and goes beside the first, at 100 + 2 = 102. The
    // third is 60 high, too tall for the 50 pixel strip, so it goes to the upper child at y = 52.
    atlas->GetTexture(second, nullptr, element);
    atlas->GetTexture(taller, nullptr, element);
    struct Place {
        const char* key;
        float x, y, w, h;
    } places[] = {{"first", 0, 0, 100, 50}, {"second", 102, 0, 100, 50}, {"taller", 0, 52, 100, 60}};
    for (const Place& p : places) {
        const Vexo::AtlasNode& node = Node(*atlas, p.key);
        EXPECT_EQ(node.m_XMin, p.x) << p.key;
        EXPECT_EQ(node.m_YMin, p.y) << p.key;
        EXPECT_EQ(node.m_Width, p.w) << p.key << ": the texture rectangle's fractions are dropped";
        EXPECT_EQ(node.m_Height, p.h) << p.key;
        // Checked after all three requests because growth changes the divisor. The second place
        // ends at 102 + 102 = 204 and the third at 52 + 62 = 114, so the texture is 256 x 128.
        EXPECT_EQ(node.uvRect, Uv(p.x + 1, p.y + 1, p.w, p.h, 256, 128)) << p.key;
        EXPECT_TRUE(node.imageLoaded);
    }
    ExpectDrawn(*atlas, Node(*atlas, "first"), *first);
    ExpectDrawn(*atlas, Node(*atlas, "second"), *second);
    ExpectDrawn(*atlas, Node(*atlas, "taller"), *taller);
    // Pictures are drawn one pixel in from their node's corner, which leaves column 0 and row 0
    // empty.
    EXPECT_EQ(atlas->RenderTexture()->GetPixel32(0, 0).a, 0) << "the margin stays clear";
    EXPECT_EQ(atlas->TextureSize(), Engine::Vector2(256, 128)) << "grown to hold the second place";
    EXPECT_EQ(atlas->RenderTexture()->GetPixel32(250, 120).a, 0) << "the rest of the atlas stays clear";
}

TEST_F(AtlasTest, OnePictureOneNodePerMaterial) {
    auto atlas = RuntimeAtlas::GetAtlas("menu");
    auto star = Picture("star", 20, 20, false);
    TestElement* a = Element("a");
    TestElement* b = Element("b");
    TestElement* c = Element("c");
    atlas->GetTexture(star, nullptr, a);
    // The load is still unanswered, so this request has to join the waiting node rather than start
    // a second load.
    atlas->GetTexture(star, nullptr, b);
    EXPECT_TRUE(journal.empty()) << "both wait for the one load";
    EXPECT_EQ(star->loads, 1);
    star->Finish();
    // One answer reaches both elements, in the order in which they asked.
    EXPECT_EQ(journal, (std::vector<std::string>{"a: loaded star", "b: loaded star"}));
    // The picture is already drawn, so this element is answered inside the call and gets the uv
    // the others have.
    atlas->GetTexture(star, nullptr, c);
    EXPECT_EQ(journal.back(), "c: loaded star at once");
    EXPECT_EQ(c->lastUv, a->lastUv);
    EXPECT_EQ(Node(*atlas, "star").RuntimeAtlasElements->size(), 3u);

    Engine::Material* tinted = Engine::Material::Create(Engine::Shader::kCopy);
    tinted->SetName("Tinted");
    // The key is the picture's key followed by the material's name, so the same picture with a
    // material gets its own node and its own load.
    atlas->GetTexture(star, tinted, a);
    EXPECT_EQ(atlas->NodeDictionary().size(), 2u);
    EXPECT_TRUE(atlas->NodeDictionary().contains("starTinted"));
    EXPECT_EQ(star->loads, 2);
}

TEST_F(AtlasTest, APictureDrawnThroughItsMaterialFirst) {
    auto atlas = RuntimeAtlas::GetAtlas("tint");
    auto picture = Picture("p", 8, 8);
    Engine::Material* red = Engine::Material::Create(Engine::Shader::kCopy);
    TestElement* element = Element("e");
    Engine::Texture* redTexture = Engine::Texture::Create(1, 1);
    redTexture->Fill({255, 0, 0, 255});
    red->SetMainTexture(redTexture); // the pass reads its source, not this; only the source counts
    atlas->GetTexture(picture, red, element);
    // The material's name is part of the key, so the node is not found under plain "p".
    const Vexo::AtlasNode& node = Node(*atlas, "p" + red->Name());
    ExpectDrawn(*atlas, node, *picture);
    EXPECT_EQ(host->Draw().TemporaryCount(), 1u)
        << "the one released scratch target; the atlas owns its texture";
}

TEST_F(AtlasTest, MissingPicturesAndFailedLoadsAreAnsweredWithNone) {
    auto atlas = RuntimeAtlas::GetAtlas("x");
    TestElement* element = Element("e");
    atlas->GetTexture(nullptr, nullptr, element);
    // A width of 0 makes `TextureRect` return false. Like the null picture before it, this is
    // answered inside the call with the full rectangle and enters no node.
    atlas->GetTexture(Picture("nosprite", 0, 0), nullptr, element);
    EXPECT_EQ(journal, (std::vector<std::string>{"e: loaded none at once", "e: loaded none at once"}));
    EXPECT_EQ(element->lastUv, RuntimeAtlas::FullRect);
    EXPECT_TRUE(atlas->NodeDictionary().empty());

    // An earlier picture left its uv in the pooled node; a failed load must not send it.
    auto first = Picture("first", 300, 300);
    atlas->GetTexture(first, nullptr, element);
    // Destroying the atlas returns its nodes to the shared pool, from which the next atlas under
    // this name takes its own.
    atlas->Destroy();
    atlas = RuntimeAtlas::GetAtlas("x");
    auto broken = Picture("broken", 10, 10);
    broken->failing = true;
    journal.clear();
    atlas->GetTexture(broken, nullptr, element);
    // There is no "at once" here: the picture had a rectangle, was given a node and went through a
    // load before the answer was none.
    EXPECT_EQ(journal, (std::vector<std::string>{"e: loaded none"}));
    EXPECT_EQ(element->lastUv, RuntimeAtlas::FullRect);
    // The node of a failed load stays in the dictionary, marked as not loaded.
    EXPECT_FALSE(Node(*atlas, "broken").imageLoaded);
}

TEST_F(AtlasTest, RepackAtTheSameSizeDropsUnusedPicturesAndCopiesTheRest) {
    auto atlas = RuntimeAtlas::GetAtlas("same");
    TestElement* gone = Element("gone");
    TestElement* kept = Element("kept");
    TestElement* late = Element("late");
    auto big = Picture("big", 1024, 600);
    auto strip = Picture("strip", 1024, 300);
    auto waiting = Picture("waiting", 10, 10, false);
    auto fresh = Picture("fresh", 1024, 500);
    // The three pictures stack upward: "big" fills rows 0 to 599, "strip" starts at 602 and
    // "waiting" at 904. Only 120 rows remain above the strip, so "fresh", 500 high, cannot be
    // placed without a repack.
    atlas->GetTexture(big, nullptr, gone);
    atlas->GetTexture(strip, nullptr, kept);
    atlas->GetTexture(waiting, nullptr, gone);
    EXPECT_EQ(Node(*atlas, "strip").m_YMin, 602.0f);
    Engine::RenderTarget* announced = nullptr;
    atlas->AddAtlasTextureChanged([&](Engine::RenderTarget* t) { announced = t; });

    // "gone" is the sole holder of "big" and "waiting", so the repack may drop both. What is left
    // needs 500 + 2 + 300 = 802 rows and fits in 1024.
    gone->stillUsed = false;
    journal.clear();
    // This reference turns false once the target is destroyed, which lets the test see the old
    // texture being freed without holding it alive.
    const Engine::Ref<Engine::RenderTarget> old = atlas->RenderTexture();
    atlas->GetTexture(fresh, nullptr, late);
    EXPECT_FALSE(old) << "the old texture is freed at once, its pictures copied";

    EXPECT_EQ(atlas->Size(), Engine::Vector2(1024, 1024)) << "all used pictures fit again at the same size";
    // "gone" is told once for each picture it loses, before anything else. The new picture loads
    // during the repack, ahead of the notices of new places, so "late" hears both "loaded" and
    // "moved".
    EXPECT_EQ(journal, (std::vector<std::string>{"gone: invalidated", "gone: invalidated",
                                                 "late: loaded fresh", "late: moved", "kept: moved"}));
    EXPECT_FALSE(atlas->NodeDictionary().contains("big"));
    EXPECT_FALSE(atlas->NodeDictionary().contains("waiting"));
    // Largest first: the new 1024 x 500 picture at the corner, the strip above it.
    const Vexo::AtlasNode& moved = Node(*atlas, "strip");
    EXPECT_EQ(moved.m_YMin, 502.0f);
    // The picture starts one pixel above its node: 502 + 1 = 503.
    EXPECT_EQ(kept->lastUv, Uv(1, 503, 1024, 300));
    ExpectDrawn(*atlas, moved, *strip);
    ExpectDrawn(*atlas, Node(*atlas, "fresh"), *fresh);
    EXPECT_NE(atlas->RenderTexture(), nullptr);
    EXPECT_EQ(announced, atlas->RenderTexture());

    // The dropped picture's load ends without effect.
    journal.clear();
    // The picture still holds the loader, so the answer arrives although the node is gone. It must
    // neither call an element nor draw over the places now in use.
    waiting->Finish();
    EXPECT_TRUE(journal.empty());
    ExpectDrawn(*atlas, moved, *strip);
}

TEST_F(AtlasTest, GrowthCopiesDrawnPicturesAndReloadsOnlyTheUndrawn) {
    auto atlas = RuntimeAtlas::GetAtlas("grow");
    TestElement* a = Element("a");
    TestElement* b = Element("b");
    auto full = Picture("full", 1024, 1024);
    auto slow = Picture("slow", 40, 30, false);
    auto extra = Picture("extra", 100, 50);
    atlas->GetTexture(full, nullptr, a);
    // The picture is exactly the root's size, so the root itself is taken without a cut. Drawing
    // starts at pixel 1, which pushes the last row and column out of the 1024 texture.
    EXPECT_EQ(a->lastUv, Uv(1, 1, 1024, 1024)) << "fills the root; its last row and column lie past the edge";
    atlas->GetTexture(slow, nullptr, b);
    // No free leaf is left, so the packing area grows by 300 on each side. "full" then leaves 1324
    // - 1026 = 298 pixels beside it, enough for the slow picture.
    EXPECT_EQ(atlas->Size(), Engine::Vector2(1324, 1324));
    EXPECT_EQ(slow->loads, 1) << "the load under way moves with its node";
    // The room gained by the growth takes this one as well, so the size stays the same.
    atlas->GetTexture(extra, nullptr, b);
    EXPECT_EQ(atlas->Size(), Engine::Vector2(1324, 1324));

    const Vexo::AtlasNode& big = Node(*atlas, "full");
    EXPECT_EQ(big.m_XMin, 0.0f);
    EXPECT_EQ(a->lastUv, Uv(1, 1, 1024, 1024, 1324));
    // The last row and column were cut off in the old texture. Copying cannot bring them back, so
    // one of each is left out of the check.
    ExpectDrawn(*atlas, big, *full, 1);
    EXPECT_EQ(full->loads, 1) << "copied over, not loaded again";
    slow->Finish();
    ExpectDrawn(*atlas, Node(*atlas, "slow"), *slow);
    ExpectDrawn(*atlas, Node(*atlas, "extra"), *extra);
    // "b" holds two pictures, and the slow one was answered last, so its uv is the one remembered.
    EXPECT_EQ(b->lastUv, Node(*atlas, "slow").uvRect);
}

TEST_F(AtlasTest, TheTextureGrowsInPlaceAndEarlierPicturesSampleTheSameTexels) {
    auto atlas = RuntimeAtlas::GetAtlas("fit");
    TestElement* a = Element("a");
    TestElement* b = Element("b");
    auto small = Picture("small", 100, 50);
    auto wide = Picture("wide", 300, 200);
    atlas->GetTexture(small, nullptr, a);
    ASSERT_EQ(atlas->TextureSize(), Engine::Vector2(128, 128));
    const Vexo::AtlasNode& place = Node(*atlas, "small");
    const float x = place.m_XMin, y = place.m_YMin;
    const Engine::Rect before = a->lastUv;
    // Bilinear samples across the picture, its margin included.
    const Engine::Vector2 at[] = {{0.0f, 0.0f}, {0.013f, 0.5f}, {0.5f, 0.377f}, {0.999f, 1.0f}, {1.0f, 0.0f}};
    // Fetches the texture anew at each call, because the atlas replaces it between the two
    // samplings.
    const auto samples = [&](const Engine::Rect& uv) {
        std::vector<Engine::Color32> colours;
        const Engine::RenderTarget* texture = atlas->RenderTexture();
        for (const Engine::Vector2& f : at)
            colours.push_back(texture->SampleBilinear(uv.x + f.x * uv.width, uv.y + f.y * uv.height));
        return colours;
    };
    // Taken while the small texture still exists; it is freed by the next request.
    const std::vector<Engine::Color32> first = samples(before);
    Engine::RenderTarget* announced = nullptr;
    atlas->AddAtlasTextureChanged([&](Engine::RenderTarget* t) { announced = t; });
    journal.clear();
    const Engine::Ref<Engine::RenderTarget> smaller = atlas->RenderTexture();

    atlas->GetTexture(wide, nullptr, b);
    EXPECT_FALSE(smaller) << "the smaller texture is freed at once";
    // At 200 high the picture does not fit the 50 pixel strip and goes to y = 52. It needs 302
    // columns and 52 + 202 = 254 rows, which round up to 512 and 256.
    EXPECT_EQ(atlas->TextureSize(), Engine::Vector2(512, 256)) << "the next powers of two that hold both";
    EXPECT_EQ(atlas->Size(), Engine::Vector2(1024, 1024)) << "the packing area is unchanged";
    EXPECT_EQ(announced, atlas->RenderTexture());
    EXPECT_EQ(journal, (std::vector<std::string>{"a: moved", "b: loaded wide"}))
        << "the earlier element is told its new uv; the new one only its load";
    const Vexo::AtlasNode& kept = Node(*atlas, "small");
    EXPECT_EQ(kept.m_XMin, x) << "the place stays";
    EXPECT_EQ(kept.m_YMin, y);
    EXPECT_EQ(a->lastUv, Uv(1, 1, 100, 50, 512, 256));
    // The width went from 128 to 512, a factor of 4, and the height from 128 to 256, a factor of
    // 2. Scaling by powers of two is exact in floating point here, so plain equality holds.
    EXPECT_EQ(a->lastUv.x * 4.0f, before.x) << "uvs change by a power of two only";
    EXPECT_EQ(a->lastUv.height * 2.0f, before.height);
    EXPECT_EQ(samples(a->lastUv), first) << "the same texels and weights";
    EXPECT_EQ(small->loads, 1) << "copied over, not loaded again";
    ExpectDrawn(*atlas, kept, *small);
    ExpectDrawn(*atlas, Node(*atlas, "wide"), *wide);
    EXPECT_EQ(atlas->RenderTexture()->GetPixel32(511, 255).a, 0) << "the rest stays clear";
}

TEST_F(AtlasTest, TexturesStayWholeWhenThePackingSizeIsNoPowerOfTwo) {
    auto atlas = RuntimeAtlas::GetAtlas("odd");
    TestElement* a = Element("a");
    atlas->GetTexture(Picture("full", 1024, 1024), nullptr, a);
    // With its margin the place needs 1026 pixels, but the texture never exceeds the packing area,
    // here 1024.
    EXPECT_EQ(atlas->TextureSize(), Engine::Vector2(1024, 1024)) << "a place past the edge is cut at it";
    atlas->GetTexture(Picture("more", 10, 10), nullptr, a);
    ASSERT_EQ(atlas->Size(), Engine::Vector2(1324, 1324));
    // The next power of two above 1026 is 2048, more than the packing area, so the texture takes
    // the area's own size of 1324.
    EXPECT_EQ(atlas->TextureSize(), Engine::Vector2(1324, 1324));
}

TEST_F(AtlasTest, ARequestThatCannotFitLeavesTheAtlasAsItWas) {
    auto atlas = RuntimeAtlas::GetAtlas("full");
    TestElement* user = Element("user");
    TestElement* idle = Element("idle");
    TestElement* asker = Element("asker");
    auto kept = Picture("kept", 1000, 1000);
    auto unused = Picture("unused", 10, 10);
    auto huge = Picture("huge", 4024, 4024);
    atlas->GetTexture(kept, nullptr, user);
    atlas->GetTexture(unused, nullptr, idle);
    // "unused" could now be dropped by a successful repack, so finding it still held later shows
    // that the failed request changed nothing.
    idle->stillUsed = false;
    Engine::RenderTarget* texture = atlas->RenderTexture();
    // A copy, not a reference, so the later comparison sees whether any key or node changed.
    const auto nodes = atlas->NodeDictionary();
    int changes = 0;
    atlas->AddAtlasTextureChanged([&](Engine::RenderTarget*) { ++changes; });
    journal.clear();
    // Leaves only messages written from here on, so the line searched for below must come from
    // this request.
    Engine::Log::ClearCaptured();

    atlas->GetTexture(huge, nullptr, asker);

    // The refusal is answered inside the call, and no load is started for a picture without a
    // place.
    EXPECT_EQ(journal, (std::vector<std::string>{"asker: loaded none at once"}));
    EXPECT_EQ(asker->lastUv, RuntimeAtlas::FullRect);
    EXPECT_EQ(atlas->Size(), Engine::Vector2(1024, 1024));
    EXPECT_EQ(atlas->RenderTexture(), texture);
    EXPECT_EQ(atlas->NodeDictionary(), nodes);
    EXPECT_EQ(Node(*atlas, "unused").RuntimeAtlasElements->size(), 1u) << "nobody was dropped";
    EXPECT_EQ(changes, 0);
    // A request that finds no place must not reach the picture's loader.
    EXPECT_EQ(huge->loads, 0);
    ExpectDrawn(*atlas, Node(*atlas, "kept"), *kept);
    const auto& lines = Engine::Log::Captured();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const Engine::LogEntry& e) {
        return e.message.find("do not fit") != std::string::npos;
    }));

    // The atlas still works: a small picture goes into the room that is left.
    atlas->GetTexture(Picture("small", 5, 5), nullptr, asker);
    EXPECT_EQ(journal.back(), "asker: loaded small");
}

TEST_F(AtlasTest, DestroyedElementsAreSkippedAndDroppedAtTheNextRepack) {
    auto atlas = RuntimeAtlas::GetAtlas("gone");
    TestElement* a = Element("a");
    TestElement* b = Element("b");
    auto slow = Picture("slow", 1024, 700, false);
    atlas->GetTexture(slow, nullptr, a);
    atlas->GetTexture(slow, nullptr, b);
    // The element dies while its load is waiting, so the node still lists it when the answer
    // arrives.
    Engine::DestroyNow(a);
    slow->Finish();
    EXPECT_EQ(journal, (std::vector<std::string>{"b: loaded slow"}));
    b->stillUsed = false;
    journal.clear();
    // Next to 700 rows only 1024 - 702 = 322 are free, too few for 400, which forces the repack
    // that drops "slow".
    atlas->GetTexture(Picture("next", 1024, 400), nullptr, b);
    // "b" has two roles here: it loses the old picture as its former holder and receives the new
    // one as the asker.
    EXPECT_EQ(journal, (std::vector<std::string>{"b: invalidated", "b: loaded next", "b: moved"}));
    EXPECT_FALSE(atlas->NodeDictionary().contains("slow"));
}

TEST_F(AtlasTest, DestroyLeavesTheRegistryAndALateLoadDoesNothing) {
    auto atlas = RuntimeAtlas::GetAtlas("canvas");
    TestElement* element = Element("e");
    auto slow = Picture("slow", 10, 10, false);
    atlas->GetTexture(Picture("p", 600, 600), nullptr, element);
    // Leaves a load under way, so the atlas is destroyed with one picture drawn and one
    // unanswered.
    atlas->GetTexture(slow, nullptr, element);
    atlas->Destroy();
    EXPECT_FALSE(RuntimeAtlas::Atlases().contains("canvas"));
    EXPECT_TRUE(atlas->IsDestroyed());
    journal.clear();
    slow->Finish();
    EXPECT_TRUE(journal.empty());

    auto again = RuntimeAtlas::GetAtlas("canvas");
    // The destroyed atlas is still reachable through `atlas`, so a different pointer shows that
    // the name now leads to a new object.
    EXPECT_NE(again, atlas);
    EXPECT_EQ(again->Size(), Engine::Vector2(1024, 1024));
    EXPECT_TRUE(again->NodeDictionary().empty());
    EXPECT_EQ(RuntimeAtlas::GetAtlas("canvas"), again);

    // The request still gets its answer, so an element holding on to an old atlas is not left
    // waiting.
    atlas->GetTexture(Picture("q", 5, 5), nullptr, element);
    EXPECT_EQ(journal, (std::vector<std::string>{"e: loaded none at once"}))
        << "a destroyed atlas packs nothing";
}

TEST_F(AtlasTest, AnAtlasNoLivingElementHoldsIsReleasedAndRebuiltAlikeOnReturn) {
    auto menu = RuntimeAtlas::GetAtlas("menu");
    auto hud = RuntimeAtlas::GetAtlas("hud");
    TestElement* left = Element("left");
    TestElement* staying = Element("staying");
    auto big = Picture("big", 600, 600);
    auto small = Picture("small", 40, 20);
    auto bar = Picture("bar", 300, 30);
    menu->GetTexture(big, nullptr, left);
    menu->GetTexture(small, nullptr, left);
    hud->GetTexture(bar, nullptr, staying);
    // Copied by value, because the nodes go back to the pool when the atlas is released. Both are
    // read after the second picture is placed, so they refer to the same texture size.
    const Engine::Rect bigUv = Node(*menu, "big").uvRect, smallUv = Node(*menu, "small").uvRect;

    // A picture still loading for a living element keeps its atlas too.
    auto dialog = RuntimeAtlas::GetAtlas("dialog");
    TestElement* waiting = Element("waiting");
    auto slow = Picture("slow", 10, 10, false);
    dialog->GetTexture(slow, nullptr, waiting);
    // Counted before the release, so it includes the texture that the rebuilt atlas is expected to
    // take over.
    const std::size_t temporaries = host->Draw().TemporaryCount();
    // "left" is the only element that asked "menu" for anything; the other two atlases each still
    // have a living one.
    Engine::DestroyNow(left);
    RuntimeAtlas::ReleaseUnused();
    EXPECT_TRUE(menu->IsDestroyed());
    EXPECT_FALSE(RuntimeAtlas::Atlases().contains("menu"));
    ASSERT_FALSE(hud->IsDestroyed());
    EXPECT_EQ(RuntimeAtlas::GetAtlas("hud"), hud);
    ExpectDrawn(*hud, Node(*hud, "bar"), *bar);
    ASSERT_FALSE(dialog->IsDestroyed());
    journal.clear();
    // The answer must still reach its element, which shows that the release pass left the waiting
    // node intact.
    slow->Finish();
    EXPECT_EQ(journal, (std::vector<std::string>{"waiting: loaded slow"}));

    // Back on the scene: the same requests pack the same places and draw the same pixels, in
    // the texture the released atlas gave back.
    auto again = RuntimeAtlas::GetAtlas("menu");
    ASSERT_NE(again, menu);
    TestElement* back = Element("back");
    // The requests repeat the earlier order. Places depend on the order of insertion, so equal uvs
    // can be expected only for the same sequence.
    again->GetTexture(big, nullptr, back);
    again->GetTexture(small, nullptr, back);
    EXPECT_EQ(Node(*again, "big").uvRect, bigUv);
    EXPECT_EQ(Node(*again, "small").uvRect, smallUv);
    ExpectDrawn(*again, Node(*again, "big"), *big);
    ExpectDrawn(*again, Node(*again, "small"), *small);
    EXPECT_EQ(host->Draw().TemporaryCount(), temporaries) << "no second texture for a scene visited again";
}

TEST_F(AtlasTest, ThePoolIsWarmedOnceAndTreesGoBackToIt) {
    auto first = RuntimeAtlas::GetAtlas("one");
    EXPECT_TRUE(RuntimeAtlas::PoolInitialized());
    auto& pool = RuntimeAtlas::AtlasNodePool();
    EXPECT_EQ(pool.countAll(), RuntimeAtlas::PoolWarmCount);
    // The one active node is the root of the atlas just made.
    EXPECT_EQ(pool.countActive(), 1);
    TestElement* element = Element("e");
    for (int i = 0; i < 6; ++i)
        first->GetTexture(Picture("p" + std::to_string(i), 50 + i, 40), nullptr, element);
    // Inner nodes count too: the first 50 x 40 picture cuts the root twice, which adds four nodes
    // to it.
    EXPECT_GT(pool.countActive(), 6);
    first->Destroy();
    // The whole tree goes back, cut nodes and root included, not just the leaves that held
    // pictures.
    EXPECT_EQ(pool.countActive(), 0);
    EXPECT_EQ(pool.countAll(), RuntimeAtlas::PoolWarmCount) << "the warm pool was enough";
}

TEST(AtlasPackerTest, EveryPlacedPictureLiesInsideItsAtlasWithoutOverlap) {
    // Packer only: nodes from the pool, no host needed.
    Vexo::AtlasNode* root = Vexo::RuntimeAtlas::AtlasNodePool().Get();
    root->SetRect(0, 0, 512, 512);
    std::vector<Vexo::AtlasNode*> placed;
    unsigned seed = 7;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Sizes run from 4 to 43, so the 512 square fills up and later requests can fail; those
        // are skipped.
        const int w = 4 + static_cast<int>((seed >> 16) % 40);
        const int h = 4 + static_cast<int>((seed >> 8) % 40);
        if (Vexo::AtlasNode* leaf = root->Insert(w, h)) {
            EXPECT_EQ(leaf->m_Width, static_cast<float>(w));
            EXPECT_EQ(leaf->m_Height, static_cast<float>(h));
            placed.push_back(leaf);
        }
    }
    // The pairwise check below says little about a handful of places, so the test stops here if
    // too few were made.
    ASSERT_GT(placed.size(), 100u);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Vexo::AtlasNode& a = *placed[i];
        // A place may touch the 512 edge, since padding is needed only between places.
        EXPECT_TRUE(a.m_XMin >= 0 && a.m_YMin >= 0 && a.m_XMin + a.m_Width <= 512 &&
                    a.m_YMin + a.m_Height <= 512);
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const Vexo::AtlasNode& b = *placed[j];
            // Two places are apart when the gap on at least one axis is two pixels or more. A node
            // at x = 0 with width 100 and one at x = 102 just pass.
            const bool apart = a.m_XMin + a.m_Width + 2 <= b.m_XMin || b.m_XMin + b.m_Width + 2 <= a.m_XMin ||
                               a.m_YMin + a.m_Height + 2 <= b.m_YMin || b.m_YMin + b.m_Height + 2 <= a.m_YMin;
            EXPECT_TRUE(apart) << i << " and " << j << " are closer than the padding";
        }
    }
    // The leaves in `placed` belong to this tree, so they must not be read after this call.
    root->Release();
    FrameworkStatics::ResetForTests(); // no host runs here: the atlas pool starts over
}

} // namespace
} // namespace AtlasTests
