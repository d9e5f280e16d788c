/*
 * Runs the same tests on both kinds of localised label, to show that they put the text for their
 * key into the text component of their object. Make() builds such an object and returns its two
 * parts. The labels react to LanguageManager::Language(), which reaches them through a list of
 * listeners, so the tests switch the language there and read the result from the text component.
 * The last test uses an interface label as the target in place of a text sink.
 */
#include "ExternalShared/localisation/LocalisationFixture.h"

#include "Engine/loop/Host.h"
#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "ExternalShared/localisation/LanguageText.h"
#include "ExternalShared/localisation/LanguageTextMesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A text component that only keeps what it is given.
class TextStandIn : public Engine::Component, public ITextSink {
public:
    // Differs from every text in the table, so a label that writes nothing cannot pass as one that
    // does.
    std::string shown = "(template text)";
    int writes = 0;
    void SetText(std::string_view value) override {
        shown = std::string(value);
        ++writes;
    }
    const std::string& GetText() const override { return shown; }
};

template <class T> class LanguageTextTest : public LocalisationFixture {
protected:
    void SetUp() override {
        LocalisationFixture::SetUp();
        host = std::make_unique<Engine::Host>();
        // German has no row for "yes", which makes that key show as itself once the language is
        // switched.
        ShipTable({Row("English", "play", "Play"), Row("Deutsch", "play", "Spielen"),
                   Row("English", "yes", "Yes")});
    }
    void TearDown() override {
        // The host goes before the base class resets the framework's statics, the reverse of the
        // order in SetUp().
        host.reset();
        LocalisationFixture::TearDown();
    }

    // An object with a text and the localised component, woken and enabled.
    std::pair<TextStandIn*, T*> Make(const char* key) {
        Engine::SceneObject* object = Engine::SceneObject::Create("Label");
        TextStandIn* sink = object->AddComponent<TextStandIn>();
        // The label is added while the object is inactive, so its key is in place before it wakes.
        // On an active object it could be enabled before the key is set.
        object->SetActive(false);
        T* label = object->AddComponent<T>();
        label->key = LanguageKey(key);
        object->SetActive(true);
        return {sink, label};
    }

    std::unique_ptr<Engine::Host> host;
};

using Kinds = ::testing::Types<LanguageText, LanguageTextMesh>;
TYPED_TEST_SUITE(LanguageTextTest, Kinds);

TYPED_TEST(LanguageTextTest, ShowsItsKeyAndFollowsLanguageChangesWhileEnabled) {
    auto [sink, label] = this->Make("play");
    EXPECT_EQ(sink->shown, "Play") << "shown as soon as it is enabled";

    auto [otherSink, other] = this->Make("play");
    other->SetEnabled(false);
    LanguageManager::Language("Deutsch");
    EXPECT_EQ(sink->shown, "Spielen");
    EXPECT_EQ(otherSink->shown, "Play") << "disabled during the change: the old text";
    other->SetEnabled(true);
    EXPECT_EQ(otherSink->shown, "Spielen") << "enabled again: the new language at once";

    // Key() also refreshes the text, which setting the plain field in Make() is not relied on to
    // do. The lower-case "yes" is the key itself; the English row would give "Yes".
    label->Key(LanguageKey("yes"));
    EXPECT_EQ(sink->shown, "yes") << "a new key shows at once; no German row";
}

TYPED_TEST(LanguageTextTest, AnObjectWithoutATextAndADestroyedLabelAreHarmless) {
    Engine::SceneObject* bare = Engine::SceneObject::Create("Bare");
    TypeParam* alone = bare->AddComponent<TypeParam>();
    alone->Key(LanguageKey("play"));
    EXPECT_FALSE(alone->text);

    auto [sink, label] = this->Make("play");
    // The count is taken just before the destruction, so other listeners that are still alive make
    // no difference.
    const std::size_t listeners = LanguageManager::ILanguageChangedList().size();
    Engine::DestroyNow(&label->Owner());
    EXPECT_EQ(LanguageManager::ILanguageChangedList().size(), listeners - 1);
    // Sent once the label is gone: the change must not reach the destroyed component.
    LanguageManager::Language("Deutsch");
}

} // namespace

#include "Engine/ui/Label.h"

namespace {

TYPED_TEST(LanguageTextTest, AnInterfaceLabelShowsTheTextWhenThereIsNoOtherSink) {
    Engine::SceneObject* object = Engine::SceneObject::Create("Title", Engine::TransformKind::Rect);
    auto* shown = object->AddComponent<Engine::Label>();
    object->SetActive(false);
    TypeParam* localised = object->AddComponent<TypeParam>();
    // Setting the field is enough while the object is inactive, as the text is written on
    // activation.
    localised->key = LanguageKey("play");
    object->SetActive(true);
    EXPECT_EQ(shown->Text(), "Play");
    LanguageManager::Language("Deutsch");
    EXPECT_EQ(shown->Text(), "Spielen");
}

} // namespace
