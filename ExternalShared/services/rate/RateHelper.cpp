/*
 * Decides when to ask the player for a rating and records the answer. TryToFire tests the stored
 * record, may open the dialog, and then counts the occasion; the dialog later calls
 * OnDialogAnswer, which changes the record, saves it and passes the answer to analytics. The
 * record and the analytics sender live in one shared state, and each change made after Init is
 * saved at once.
 */
#include "ExternalShared/services/rate/RateHelper.h"

#include "Engine/core/Log.h"
#include "Engine/loop/Host.h"
#include "Engine/platform/ExternalLinks.h"
#include "Engine/reflect/ModuleBuilder.h"
#include "ExternalShared/runtime/FrameworkStatics.h"
#include "ExternalShared/serialization/storage/StorageManager.h"
#include "ExternalShared/services/ComponentSettings.h"
#include "ExternalShared/services/dialogs/NativeDialogManager.h"

namespace {

struct State {
    std::shared_ptr<RateHelper> instance;
    RateHelper::EventSender sender = nullptr;
};

State& Held() { return FrameworkStatics::StateOf<RateHelper, State>(); }

// An unset version never equals the marker, so a player who has not answered counts as not rated.
// A new build number makes an old answer lapse.
bool RatedForThisBuild(const RateHelper& record) {
    return record.RatedVersion == RateHelper::CurrentBuildMarker();
}

} // namespace

void RegisterRateHelperType(Engine::Reflect::ModuleBuilder& module) {
    module.Class<RateHelper>("RateHelper")
        .Field("RatedVersion", &RateHelper::RatedVersion)
        .Field("CurrentEventCount", &RateHelper::CurrentEventCount);
}

const std::shared_ptr<RateHelper>& RateHelper::Instance() {
    std::shared_ptr<RateHelper>& instance = Held().instance;
    if (!instance) instance = StorageManager::Data<RateHelper>();
    return instance;
}

std::string RateHelper::CurrentBuildMarker() { return std::to_string(Vexo::ComponentSettings::AppBuild); }

void RateHelper::Init() {
    // The reset is not saved here; it reaches storage with the next Save.
    if (!RatedForThisBuild(*Instance())) Instance()->CurrentEventCount = 0;
}

void RateHelper::TryToFire(std::function<void(bool)> onFinish) {
    const RateHelper& record = *Instance();
    // The test comes before the count: from 0, the first five calls see 0 to 4 and show nothing,
    // and the sixth sees 5 and shows the panel.
    const bool show = !RatedForThisBuild(record) && record.CurrentEventCount >= EventCountToFire;
    if (show) ShowPanel();
    if (onFinish) onFinish(show);
    IncreaseEvent();
}

void RateHelper::IncreaseEvent() {
    ++Instance()->CurrentEventCount;
    Save();
}

bool RateHelper::Save() {
    // Fetches the record first, so that it is loaded before storage is asked to save it.
    Instance();
    const bool saved = StorageManager::Save<RateHelper>();
    if (!saved) Engine::Log::Warning("RateHelper: the rate prompt's record could not be saved");
    return saved;
}

void RateHelper::ShowPanel() {
    NativeDialogManager::CreateNativeDialog(
        "Enjoying quabb?",
        "Please take a minute and rate the game if you like it. Thank you for your support!", "Rate it now",
        "Don't ask again", "Remind me later", &RateHelper::OnDialogAnswer);
}

void RateHelper::GoToStore() {
    Engine::Host* host = Engine::Host::CurrentOrNull();
    if (host == nullptr) return;
    Engine::ExternalLinks::Of(*host).Open(StoreLinkPrefix + Vexo::ComponentSettings::Store().android);
}

void RateHelper::OnDialogAnswer(NativeDialogResult answer) {
    switch (answer) {
    case NativeDialogResult::Button1:
        GoToStore();
        // Pressing the button is enough to mark this build; whether a rating was given is not
        // known here.
        Instance()->RatedVersion = CurrentBuildMarker();
        Save();
        break;
    case NativeDialogResult::Button2:
        Instance()->RatedVersion = CurrentBuildMarker();
        Save();
        break;
    case NativeDialogResult::Button3:
    case NativeDialogResult::Cancel:
        // The build stays unmarked, so the prompt can return after five more counted occasions.
        Instance()->CurrentEventCount = 0;
        Save();
        break;
    }
    SendAnalytics(static_cast<int>(answer));
}

void RateHelper::SendAnalytics(int answer) {
    // Indexed by the numeric value of the dialog result, so the order here must follow that enum.
    static constexpr const char* actions[] = {"yes", "no", "remind", "cancel"};
    if (answer < 0 || answer > 3) return;
    if (const EventSender send = AnalyticsSender()) send("rate", actions[answer]);
}

RateHelper::EventSender& RateHelper::AnalyticsSender() { return Held().sender; }
