/*
 * Lets a test drive an atlas from both ends: it controls when a picture's load is answered and
 * sees what each element was told, in order. A picture goes in through `GetTexture` with an
 * element; its loader is answered inside the request or kept until `Finish`, and the element then
 * notes the call in the journal owned by the fixture. Elements made by one fixture share that
 * journal, so comparing it checks the order of calls across elements too. Pixels follow a formula
 * of position and tag, which lets `ExpectDrawn` compare the atlas texture with the picture without
 * keeping a second copy.
 */
#pragma once

// Shared by the runtime atlas tests: pictures whose loads answer at once or when the test
// says, and elements that write every call they receive into a journal.

#include "Engine/HostTestSupport.h"
#include "Engine/render/Material.h"
#include "Engine/render/Texture.h"
#include "ExternalShared/media/atlas/AtlasNodeAsyncLoader.h"
#include "ExternalShared/media/atlas/RuntimeAtlas.h"
#include "ExternalShared/runtime/FrameworkStatics.h"

#include <memory>
#include <string>
#include <vector>

namespace AtlasTests {

// A picture of w x h whose pixel (x, y) is (x, y, tag, 255), so a copy can be checked exactly.
class TestPicture : public Vexo::IAtlasPicture {
public:
    TestPicture(std::string key, int width, int height, std::uint8_t tag, bool answerAtOnce)
        : key_(std::move(key)), width_(width), height_(height), tag_(tag), answerAtOnce_(answerAtOnce) {}

    const std::string& Key() const override { return key_; }
    // The offset origin and the fractions are deliberate: a picture 100 wide reports 100.75, and
    // its node must still be 100 wide. A width of zero or less returns false and leaves `out`
    // untouched, which stands for a picture without a usable rectangle.
    bool TextureRect(Engine::Rect& out) const override {
        if (width_ <= 0) return false;
        out = {3.0f, 4.0f, static_cast<float>(width_) + 0.75f, static_cast<float>(height_) + 0.5f};
        return true;
    }
    // Counts the request before answering, so `loads` also includes loads that fail or are never
    // finished.
    void LoadTextureAsync(std::shared_ptr<Vexo::AtlasNodeAsyncLoader> loader) const override {
        ++loads;
        if (answerAtOnce_) {
            loader->OnVexoAsyncRequestFinished(failing ? nullptr : Texture());
        } else {
            // Holding the shared pointer keeps the loader alive even after the atlas has dropped
            // the node it was made for.
            pending.push_back(std::move(loader));
        }
    }

    // Answers every waiting load.
    void Finish() const {
        // The list is taken out before any loader is answered. A load requested from inside a
        // callback then joins the emptied list and waits for the next `Finish`, instead of
        // changing the vector being walked.
        auto waiting = std::move(pending);
        pending.clear();
        for (auto& loader : waiting)
            loader->OnVexoAsyncRequestFinished(failing ? nullptr : Texture());
    }

    // Built on first use and then kept, so repeated loads of one picture hand out the same
    // texture.
    Engine::Texture* Texture() const {
        if (!texture_) {
            texture_ = Engine::Texture::Create(width_, height_, key_);
            for (int y = 0; y < height_; ++y)
                for (int x = 0; x < width_; ++x)
                    texture_->SetPixel32(x, y, Expected(x, y));
            // The atlas must set these for its copy.
            texture_->SetFilter(Engine::Sampling::Nearest);
            texture_->SetWrap(Engine::WrapMode::Repeat);
        }
        return texture_.Get();
    }
    // Coordinates wrap at 256, so x = 300 gives 44. Alpha is 255 throughout, which sets a drawn
    // pixel apart from a cleared one with alpha 0.
    Engine::Color32 Expected(int x, int y) const {
        return {static_cast<std::uint8_t>(x & 255), static_cast<std::uint8_t>(y & 255), tag_, 255};
    }

    mutable int loads = 0;
    mutable std::vector<std::shared_ptr<Vexo::AtlasNodeAsyncLoader>> pending;
    // Read when the load is answered, not when it is requested, so it may be set while a load is
    // waiting.
    bool failing = false;

private:
    std::string key_;
    int width_, height_;
    std::uint8_t tag_;
    bool answerAtOnce_;
    mutable Engine::Ref<Engine::Texture> texture_;
};

class TestElement : public Engine::Behaviour, public Vexo::IRuntimeAtlasElement {
public:
    // Only the pointer is kept; the journal must outlive every call made to the element.
    explicit TestElement(std::vector<std::string>* journal) : journal_(journal) {}

    // Writes lines such as "a: loaded star at once". The suffix appears only when `already` is
    // set, and a null picture is written as "none".
    void OnImageLoaded(const Vexo::AtlasPicture& obj, Engine::Material*, Engine::Rect uv,
                       bool already) override {
        Note(std::string("loaded ") + (obj ? obj->Key() : "none") + (already ? " at once" : ""));
        lastUv = uv;
        lastPicture = obj;
    }
    void OnRuntimeAtlasSizeChanged(const Vexo::AtlasNode& node) override {
        Note("moved");
        lastUv = node.uvRect;
    }
    void OnRuntimeAtlasReset() override { Note("reset"); }
    // One flag answers for every picture the element holds, so clearing it gives all of them up
    // together.
    bool IsTextureValid(const Vexo::AtlasPicture&, Engine::Material*) override { return stillUsed; }
    void InValidate() override { Note("invalidated"); }

    bool stillUsed = true;
    // Starts at a value no real place has, so an element that was never called cannot pass for one
    // that was.
    Engine::Rect lastUv{-1, -1, -1, -1};
    Vexo::AtlasPicture lastPicture;

private:
    void Note(const std::string& what) { journal_->push_back(Name() + ": " + what); }
    std::vector<std::string>* journal_;
};

class AtlasTest : public HostTests::HostTest {
protected:
    // Each picture gets the next tag, starting at 1, so pixels copied from the wrong picture
    // differ even at equal coordinates.
    std::shared_ptr<TestPicture> Picture(const std::string& key, int w, int h, bool atOnce = true) {
        return std::make_shared<TestPicture>(key, w, h, static_cast<std::uint8_t>(++tags_), atOnce);
    }
    // The scene object's name becomes the prefix of the element's journal lines.
    TestElement* Element(const std::string& name) {
        return Engine::SceneObject::Create(name)->AddComponent<TestElement>(&journal);
    }
    // Every pixel of the picture lies at its node's place, one pixel in from the corner;
    // `lost` last rows and columns are not checked (a picture that once lay past the edge).
    static void ExpectDrawn(const Vexo::RuntimeAtlas& atlas, const Vexo::AtlasNode& node,
                            const TestPicture& picture, int lost = 0) {
        const Engine::RenderTarget* texture = atlas.RenderTexture();
        ASSERT_NE(texture, nullptr);
        const int left = static_cast<int>(node.m_XMin) + 1;
        const int bottom = static_cast<int>(node.m_YMin) + 1;
        int wrong = 0;
        for (int y = 0; y < static_cast<int>(node.m_Height) - lost; ++y)
            for (int x = 0; x < static_cast<int>(node.m_Width) - lost; ++x) {
                // Pixels past the texture's edge are skipped. A 1024 wide picture at x = 0 starts
                // in column 1, so its last column would be 1024, outside a 1024 wide texture.
                if (left + x >= texture->Width() || bottom + y >= texture->Height()) continue;
                if (!(texture->GetPixel32(left + x, bottom + y) == picture.Expected(x, y))) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << node.name << " at " << node.m_XMin << ", " << node.m_YMin;
    }
    static const Vexo::AtlasNode& Node(const Vexo::RuntimeAtlas& atlas, const std::string& key) {
        return *atlas.NodeDictionary().at(key);
    }

    std::vector<std::string> journal;

private:
    int tags_ = 0;
};

} // namespace AtlasTests
