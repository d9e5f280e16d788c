// Cached look-ups, settings assets, visibility forwarding and the editor event records.

#include "RuntimeFixture.h"

#include "Engine/objects/Lifetime.h"
#include "Engine/objects/SceneObject.h"
#include "ExternalShared/runtime/behaviours/ScriptableObjectBase.h"
#include "ExternalShared/runtime/behaviours/SingletonReferenceAssigner.h"
#include "ExternalShared/runtime/behaviours/VexoBehaviour.h"

#include <functional>
#include <string>

namespace RuntimeTests {
namespace {

using Engine::SceneObject;

class Marker : public Engine::Behaviour {};

// Gives the tests a cache of its own built on CachedLookup, and counts the visibility callbacks it
// receives.
class Looker : public VexoBehaviour {
public:
    // The look-up goes in as a lambda, so CachedLookup can leave it out once an answer, even an
    // empty one, has been stored.
    Marker* cachedMarker() {
        return CachedLookup(didCacheMarker_, marker_, [this] { return GetComponent<Marker>(); });
    }
    int visible = 0, invisible = 0;
    void OnVisible() override { ++visible; }
    void OnInvisible() override { ++invisible; }

private:
    // Kept apart from the reference because a null marker_ could mean either "not read yet" or
    // "read, and there was none".
    bool didCacheMarker_ = false;
    Engine::Ref<Marker> marker_;
};

// Covers values as well as components: the layer is read as 3 and stays 3 after the object moves
// to layer 5. Code that changes a layer or adds a component later must not expect these caches to
// follow.
TEST_F(RuntimeTest, CachedLookUpsKeepTheirFirstAnswer) {
    SceneObject* object = SceneObject::Create("Object");
    object->SetLayer(3);
    Looker* looker = object->AddComponent<Looker>();
    EXPECT_EQ(looker->cachedMarker(), nullptr);
    object->AddComponent<Marker>();
    EXPECT_EQ(looker->cachedMarker(), nullptr); // read before it was added: stays none
    EXPECT_EQ(looker->cachedLayer(), 3);
    object->SetLayer(5);
    EXPECT_EQ(looker->cachedLayer(), 3);
    EXPECT_EQ(looker->cachedRectTransform(), nullptr);
    EXPECT_EQ(looker->cachedRigidbody2D(), nullptr);
    object->AddComponent<Engine::Body2D>();
    EXPECT_EQ(looker->cachedRigidbody2D(), nullptr); // read before the body was added
    EXPECT_EQ(&looker->cachedGameObject(), object);
    EXPECT_EQ(&looker->cachedTransform(), &object->GetTransform());

    // The first object has no rectangle transform, so a found one needs a second object; the
    // transform kind is chosen at creation.
    SceneObject* ui = SceneObject::Create("Panel", Engine::TransformKind::Rect);
    EXPECT_EQ(ui->AddComponent<Looker>()->cachedRectTransform(), ui->GetRectangleTransform());
}

// Each component cache of VexoBehaviour: the answer of the first read stays, whether the
// component was there or not.
struct ComponentCache {
    const char* name;
    // Returns the new component so that the test can compare it with what the cache hands out.
    std::function<Engine::Component*(SceneObject&)> add;
    std::function<Engine::Component*(Looker&)> read;
};

// The accessor is a template argument and not a function argument, so neither lambda captures
// anything. Both widen their result to Component*, which lets one loop run over caches of
// unrelated component types.
template <class T, auto Read> ComponentCache CacheOf(const char* name) {
    return {name, [](SceneObject& object) -> Engine::Component* { return object.AddComponent<T>(); },
            [](Looker& looker) -> Engine::Component* { return (looker.*Read)(); }};
}

// Runs each cache through both orders: on the early object the component exists before the first
// read, on the late one it is added after a read that found nothing.
TEST_F(RuntimeTest, EachComponentCacheKeepsItsFirstAnswer) {
    const ComponentCache caches[] = {
        CacheOf<Engine::ClipAnimation, &VexoBehaviour::cachedAnimation>("cachedAnimation"),
        CacheOf<Engine::Body3D, &VexoBehaviour::cachedRigidbody>("cachedRigidbody"),
        CacheOf<Engine::Body2D, &VexoBehaviour::cachedRigidbody2D>("cachedRigidbody2D"),
    };
    for (const ComponentCache& cache : caches) {
        SCOPED_TRACE(cache.name);
        SceneObject* early = SceneObject::Create("Early");
        Engine::Component* present = cache.add(*early);
        Looker* found = early->AddComponent<Looker>();
        EXPECT_EQ(cache.read(*found), present);
        cache.add(*early); // a second one changes nothing
        EXPECT_EQ(cache.read(*found), present);

        SceneObject* late = SceneObject::Create("Late");
        Looker* missed = late->AddComponent<Looker>();
        EXPECT_EQ(cache.read(*missed), nullptr);
        cache.add(*late);
        EXPECT_EQ(cache.read(*missed), nullptr); // read before it was added: stays none

        // The second component added above is still on the object, so an accessor that searched
        // again would find it. The expected null shows that a cache whose target has died does not
        // look for a replacement.
        Engine::DestroyNow(present);
        EXPECT_EQ(cache.read(*found), nullptr); // a destroyed component reads as none
    }
}

TEST_F(RuntimeTest, VisibilityIsForwardedWhileTheReceiverLives) {
    SceneObject* object = SceneObject::Create("Renderer");
    SceneObject* target = SceneObject::Create("Target");
    Looker* receiver = target->AddComponent<Looker>();
    auto* forwarder = object->AddComponent<VisibilityForwarder>();
    // No receiver is set yet, so this report has to pass without effect. That is why the counts
    // below are 1 and 1 although three reports were made by then.
    host->ReportVisibility(*object, true);
    forwarder->Receiver = receiver;
    host->ReportVisibility(*object, true);
    host->ReportVisibility(*object, false);
    EXPECT_EQ(receiver->visible, 1);
    EXPECT_EQ(receiver->invisible, 1);
    // The counts are checked before this point because receiver is a raw pointer and its component
    // goes with the target.
    Engine::DestroyNow(target);
    host->ReportVisibility(*object, true); // a destroyed receiver is none
}

// Passes itself to the base so that the shared instance belongs to this type. TypeName is the name
// under which the resources are searched.
struct GameSettings : ScriptableObjectBase<GameSettings> {
    static constexpr std::string_view TypeName = "GameSettings";
    int volume = 0;
};

// The 7 written through the first reference is read back through a later call, so all callers
// share one object. Changes to it live in memory only.
TEST_F(RuntimeTest, SettingsAssetMissingFromTheResourcesIsCreatedEmptyOnce) {
    EXPECT_FALSE(GameSettings::TarvoObjectExists());
    GameSettings& first = GameSettings::Instance();
    EXPECT_EQ(first.volume, 0);
    first.volume = 7;
    EXPECT_EQ(&GameSettings::Instance(), &first);
    EXPECT_EQ(GameSettings::Instance().volume, 7);
    EXPECT_FALSE(GameSettings::TarvoObjectExists()); // made in memory, not added
}

TEST_F(RuntimeTest, SettingsAssetIsLoadedFromTheResourcesByTypeName) {
    GameSettings stored;
    stored.volume = 3;
    GameSettings& registered = Engine::Resources::RegisterSettings("GameSettings", stored);
    EXPECT_TRUE(GameSettings::TarvoObjectExists());
    GameSettings::Preload();
    // Compared with the reference that RegisterSettings returned, not with the local stored,
    // because the registered object is the one handed out. Preload before it must not lead to a
    // different instance.
    EXPECT_EQ(&GameSettings::Instance(), &registered);
    // Nothing is registered as "Other", so a fresh object with the default volume 0 comes back,
    // not the registered one with 3.
    EXPECT_EQ(ScriptableObjectHelper::CreateOrLoadInstance<GameSettings>("Other")->volume, 0);
}

TEST_F(RuntimeTest, EventRecordsHaveTheirTextFormAndDoNothing) {
    SceneObject* object = SceneObject::Create("Button");
    Looker* sender = object->AddComponent<Looker>();
    VexoEvent event;
    event.SenderMethod = "OnClick";
    event.Sender = sender;
    event.ReceiverMethod = "Open";
    VexoEventParam number, text, flag;
    number.IntParameter(4);
    text.StringParameter("menu");
    flag.BoolParameter(true);
    event.Parameters = {number, text, flag};
    // The sender is printed by its object's name, the receiver that was not set as blank, and the
    // flag as "True" with a capital.
    EXPECT_EQ(event.ToString(), "SenderMethod: OnClick | Sender: Button | Receiver:   | ReceiverMethod: Open | "
                                "Parameters: (intParam = 4), (stringParam = menu), (boolParam = True)");

    // The last argument picks the pool: false goes to EventPool, true to PermanentEvents. One
    // entry in each shows that the same name can be in both without mixing.
    sender->SubscribeEvent("click", event, false);
    sender->SubscribeEvent("click", event, true);
    ASSERT_NE(sender->EventPool(), nullptr);
    EXPECT_EQ(sender->EventPool()->at("click").size(), 1u);
    EXPECT_EQ(sender->PermanentEvents()->at("click").size(), 1u);
    // Invoking a subscribed name and an unknown one must both return quietly, although nothing
    // here implements "Open".
    sender->InvokeIfExists("click");
    sender->InvokeIfExists("missing");
}

// ForType derives the tag from its template argument and falls back to the type's default value
// when none is given. A type without a tag, here double, becomes unhandledParam with an empty text
// and no stored value.
TEST_F(RuntimeTest, EventParametersTakeTheTypeOfTheirValue) {
    struct Case {
        VexoEventParam param;
        ParamTypeEnum type;
        std::string text;
    };
    const Case cases[] = {
        {VexoEventParam::ForType<int32_t>(), ParamTypeEnum::intParam, "(intParam = 0)"},
        {VexoEventParam::ForType<std::string>(), ParamTypeEnum::stringParam, "(stringParam = )"},
        {VexoEventParam::ForType<float>(1.5f), ParamTypeEnum::floatParam, "(floatParam = 1.5)"},
        {VexoEventParam::ForType<bool>(), ParamTypeEnum::boolParam, "(boolParam = False)"},
        {VexoEventParam::ForType<Engine::Transform*>(), ParamTypeEnum::transformParam, "(transformParam = )"},
        {VexoEventParam::ForType<Engine::Vector3>(Engine::Vector3(1, 2, 3)), ParamTypeEnum::vector3Param,
         "(vector3Param = (1.0, 2.0, 3.0))"},
        {VexoEventParam::ForType<double>(), ParamTypeEnum::unhandledParam, "(unhandledParam = )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.param.ParamType, c.type);
        EXPECT_EQ(c.param.ToString(), c.text);
    }
    // Index 6 is the double row and 2 the float row, so inserting a case above them means changing
    // these numbers.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(cases[6].param.GetCurrentParam()));
    // std::get throws if another alternative is held, so this checks the stored type as well as
    // the value. 1.5 is exact in binary, which allows a plain comparison.
    EXPECT_EQ(std::get<float>(cases[2].param.GetCurrentParam()), 1.5f);
}

} // namespace
} // namespace RuntimeTests
