/*
 * Implements the event hub that connects senders to listeners. Each public getter returns one list
 * from the shared Lists state, and each notifier passes its list to Walk with a lambda that
 * forwards the arguments to the callback. Despite the name nothing is queued: callbacks run inside
 * the notifier, which returns once the walk is over. An object therefore hears only events sent
 * while it is registered, and it must remove itself before it is destroyed, because Walk
 * dereferences the stored pointers.
 */
#include "Scripts/events/EventQueue.h"

#include "ExternalShared/runtime/FrameworkStatics.h"

namespace Quabb {

namespace {

// Holds one typed list per listener interface, so an object can only be added where it implements
// the matching callback. A new event needs an interface in EventListeners.h, a field here, a
// getter and a notifier. The map-load interface is the exception in that its two notifiers share
// one field.
struct Lists {

    EventQueue::List<IOnPlayerPositionChangedListener> onPlayerPositionChangedListeners;
    EventQueue::List<IOnPlayerSpawnedListener> onPlayerSpawnedListeners;
    EventQueue::List<IOnCurrentPlatformIndexChangedListener> onCurrentPlatformIndexChangedListeners;
    EventQueue::List<IOnPlayerDiedListener> onPlayerDiedListeners;
    EventQueue::List<IOnPlayerFormChangedListener> onPlayerFormChangedListeners;
    EventQueue::List<IOnPlayerJumpTimeChangedListener> onPlayerJumpTimeChangedListeners;
    EventQueue::List<ILandedStateChangedListener> landedStateChangedListeners;
    // Kept apart from the last-platform lists below; being in one list does not bring the events
    // of the others.
    EventQueue::List<ILeftPlatformListener> leftPlatformListeners;
    EventQueue::List<ILeftLastPlatformListener> leftLastPlatformListeners;
    EventQueue::List<IReachedLastPlatformListener> reachedLastPlatformListeners;
    EventQueue::List<IOnActionBarButtonPressedListener> onActionBarButtonPressedListeners;
    EventQueue::List<IAvailablePlayerFormsChangedListener> availablePlayerFormsChangedListeners;
    EventQueue::List<IHighlightFormChangedListener> highlightFormChangedListeners;
    EventQueue::List<IHighlightChangedListener> highlightChangedListeners;
    EventQueue::List<IWallDestroyedListener> wallDestroyedListeners;
    EventQueue::List<IPossibleScoreChangedListener> possibleScoreChangedListeners;
    EventQueue::List<IScoreChangedListener> scoreChangedListeners;
    EventQueue::List<IStarCountChangedListener> starCountChangedListeners;
    EventQueue::List<IOnLevelStartedListener> onLevelStartedListeners;
    EventQueue::List<IOnLevelEndedListener> onLevelEndedListeners;
    EventQueue::List<IOnGamePausedListener> onGamePausedListeners;
    // The interface sits in the nested UI namespace, hence the qualifier here, in the getter and
    // in the notifier.
    EventQueue::List<UI::IPauseButtonClickListener> pauseButtonClickListeners;
    EventQueue::List<ITutorialStartedListener> tutorialStartedListeners;
    EventQueue::List<ITutorialFinishedListener> tutorialFinishedListeners;
    EventQueue::List<ITutorialStepChangedListener> tutorialStepChangedListeners;
    EventQueue::List<IBeforeSceneChangeListener> beforeSceneChangeListeners;
    EventQueue::List<IAfterSceneChangeListener> afterSceneChangeListeners;
    EventQueue::List<ISceneLoadStartedListener> sceneLoadStartedListeners;
    EventQueue::List<ISceneLoadFinishedListener> sceneLoadFinishedListeners;
    // Walked by both the map-load start and the map-load finish notifiers.
    EventQueue::List<IOnMapLoadProgressListener> onMapLoadProgressListeners;
    EventQueue::List<IUnlockAnimationStartedListener> unlockAnimationStartedListeners;
    EventQueue::List<IUnlockAnimationFinishedListener> unlockAnimationFinishedListeners;
    EventQueue::List<IPointerPressListener> pointerPressListeners;
    EventQueue::List<IPointerMoveListener> pointerMoveListeners;
    EventQueue::List<IPointerReleaseListener> pointerReleaseListeners;
    EventQueue::List<IOnKeyDownListener> onKeyDownListeners;
    EventQueue::List<IHairIndexListener> hairIndexListeners;
    EventQueue::List<IBodyIndexListener> bodyIndexListeners;
    EventQueue::List<IBackgroundTextureIndexListener> backgroundTextureIndexListeners;
    EventQueue::List<IAccessoriesIndexListener> accessoriesIndexListeners;
    EventQueue::List<ISoundChangedListener> soundChangedListeners;
    EventQueue::List<IMusicChangedListener> musicChangedListeners;
    EventQueue::List<IDifficultyBalancerListener> difficultyBalancerListeners;
    EventQueue::List<IAdStartListener> adStartListeners;
    EventQueue::List<IAdSkipListener> adSkipListeners;
    EventQueue::List<IAdCompleteListener> adCompleteListeners;
};

// Every getter comes through here instead of keeping its own static reference, so FrameworkStatics
// alone decides where the lists live and for how long.
Lists& State() { return FrameworkStatics::StateOf<EventQueue, Lists>(); }

// Walks the list from its last slot down, reading the list anew at every step so that
// listeners may remove themselves during the walk. A slot at or past the current length is
// skipped: it can only be reached after earlier listeners were removed.
template <class L, class Call> void Walk(EventQueue::List<L>& list, Call&& call) {
    // Counting down means that when the listener in slot i removes itself, the slots still to be
    // visited lie below it. Counting up could step over a listener that moved into the freed slot.
    // With an empty list i starts at -1 and nothing is called. Slots above the starting one are
    // not visited in this walk.
    for (int i = list.Length - 1; i >= 0; --i) {
        // With three listeners, if the call for slot 2 shrinks the list to a length of one, slot 1
        // is now past the end and is skipped, and slot 0 is called next.
        if (i >= list.Length) continue;
        // Slots below Length must hold pointers to living listeners, since there is no null test.
        // The callback may send further events: a spawn makes the endless action bar announce its
        // forms, and that inner walk finishes before this one goes on.
        call(*list.Buffer[i]);
    }
}

} // namespace

// The getters return a reference to the live list, because callers use it to add and remove
// themselves. Working on a copy would leave the real registrations unchanged.
EventQueue::List<IOnPlayerPositionChangedListener>& EventQueue::OnPlayerPositionChangedListeners() {
    return State().onPlayerPositionChangedListeners;
}
// EndlessModeActionBarController adds itself here in Initialize, next to the platform index list
// below, and has to leave both in Release.
EventQueue::List<IOnPlayerSpawnedListener>& EventQueue::OnPlayerSpawnedListeners() {
    return State().onPlayerSpawnedListeners;
}
EventQueue::List<IOnCurrentPlatformIndexChangedListener>&
EventQueue::OnCurrentPlatformIndexChangedListeners() {
    return State().onCurrentPlatformIndexChangedListeners;
}
// EndlessModeController joins this list to score each death, and leaves it when the scene is about
// to change.
EventQueue::List<IOnPlayerDiedListener>& EventQueue::OnPlayerDiedListeners() {
    return State().onPlayerDiedListeners;
}
EventQueue::List<IOnPlayerFormChangedListener>& EventQueue::OnPlayerFormChangedListeners() {
    return State().onPlayerFormChangedListeners;
}
EventQueue::List<IOnPlayerJumpTimeChangedListener>& EventQueue::OnPlayerJumpTimeChangedListeners() {
    return State().onPlayerJumpTimeChangedListeners;
}
EventQueue::List<ILandedStateChangedListener>& EventQueue::LandedStateChangedListeners() {
    return State().landedStateChangedListeners;
}
EventQueue::List<ILeftPlatformListener>& EventQueue::LeftPlatformListeners() {
    return State().leftPlatformListeners;
}
EventQueue::List<ILeftLastPlatformListener>& EventQueue::LeftLastPlatformListeners() {
    return State().leftLastPlatformListeners;
}
EventQueue::List<IReachedLastPlatformListener>& EventQueue::ReachedLastPlatformListeners() {
    return State().reachedLastPlatformListeners;
}
EventQueue::List<IOnActionBarButtonPressedListener>& EventQueue::OnActionBarButtonPressedListeners() {
    return State().onActionBarButtonPressedListeners;
}
// This list receives the forms that the endless action bar works out in AnnounceFrom.
EventQueue::List<IAvailablePlayerFormsChangedListener>& EventQueue::AvailablePlayerFormsChangedListeners() {
    return State().availablePlayerFormsChangedListeners;
}
EventQueue::List<IHighlightFormChangedListener>& EventQueue::HighlightFormChangedListeners() {
    return State().highlightFormChangedListeners;
}
EventQueue::List<IHighlightChangedListener>& EventQueue::HighlightChangedListeners() {
    return State().highlightChangedListeners;
}
EventQueue::List<IWallDestroyedListener>& EventQueue::WallDestroyedListeners() {
    return State().wallDestroyedListeners;
}
EventQueue::List<IPossibleScoreChangedListener>& EventQueue::PossibleScoreChangedListeners() {
    return State().possibleScoreChangedListeners;
}
EventQueue::List<IScoreChangedListener>& EventQueue::ScoreChangedListeners() {
    return State().scoreChangedListeners;
}
EventQueue::List<IStarCountChangedListener>& EventQueue::StarCountChangedListeners() {
    return State().starCountChangedListeners;
}
EventQueue::List<IOnLevelStartedListener>& EventQueue::OnLevelStartedListeners() {
    return State().onLevelStartedListeners;
}
EventQueue::List<IOnLevelEndedListener>& EventQueue::OnLevelEndedListeners() {
    return State().onLevelEndedListeners;
}
EventQueue::List<IOnGamePausedListener>& EventQueue::OnGamePausedListeners() {
    return State().onGamePausedListeners;
}
// Returns a list of the UI-namespace interface, although the getter itself belongs to the hub like
// the rest.
EventQueue::List<UI::IPauseButtonClickListener>& EventQueue::PauseButtonClickListeners() {
    return State().pauseButtonClickListeners;
}
EventQueue::List<ITutorialStartedListener>& EventQueue::TutorialStartedListeners() {
    return State().tutorialStartedListeners;
}
EventQueue::List<ITutorialFinishedListener>& EventQueue::TutorialFinishedListeners() {
    return State().tutorialFinishedListeners;
}
EventQueue::List<ITutorialStepChangedListener>& EventQueue::TutorialStepChangedListeners() {
    return State().tutorialStepChangedListeners;
}
// Listeners here may take themselves out during the notification, as EndlessModeController does,
// so the list can be shorter after the walk than before it.
EventQueue::List<IBeforeSceneChangeListener>& EventQueue::BeforeSceneChangeListeners() {
    return State().beforeSceneChangeListeners;
}
EventQueue::List<IAfterSceneChangeListener>& EventQueue::AfterSceneChangeListeners() {
    return State().afterSceneChangeListeners;
}
EventQueue::List<ISceneLoadStartedListener>& EventQueue::SceneLoadStartedListeners() {
    return State().sceneLoadStartedListeners;
}
EventQueue::List<ISceneLoadFinishedListener>& EventQueue::SceneLoadFinishedListeners() {
    return State().sceneLoadFinishedListeners;
}
// Two notifiers read this list, so adding an object once subscribes it to both the start and the
// finish of a map load.
EventQueue::List<IOnMapLoadProgressListener>& EventQueue::OnMapLoadProgressListeners() {
    return State().onMapLoadProgressListeners;
}
EventQueue::List<IUnlockAnimationStartedListener>& EventQueue::UnlockAnimationStartedListeners() {
    return State().unlockAnimationStartedListeners;
}
EventQueue::List<IUnlockAnimationFinishedListener>& EventQueue::UnlockAnimationFinishedListeners() {
    return State().unlockAnimationFinishedListeners;
}
EventQueue::List<IPointerPressListener>& EventQueue::PointerPressListeners() {
    return State().pointerPressListeners;
}
EventQueue::List<IPointerMoveListener>& EventQueue::PointerMoveListeners() {
    return State().pointerMoveListeners;
}
EventQueue::List<IPointerReleaseListener>& EventQueue::PointerReleaseListeners() {
    return State().pointerReleaseListeners;
}
// Each call looks the state up again, as in the longer getters above, so a caller gets the current
// list rather than a remembered one.
EventQueue::List<IOnKeyDownListener>& EventQueue::OnKeyDownListeners() { return State().onKeyDownListeners; }
EventQueue::List<IHairIndexListener>& EventQueue::HairIndexListeners() { return State().hairIndexListeners; }
EventQueue::List<IBodyIndexListener>& EventQueue::BodyIndexListeners() { return State().bodyIndexListeners; }
EventQueue::List<IBackgroundTextureIndexListener>& EventQueue::BackgroundTextureIndexListeners() {
    return State().backgroundTextureIndexListeners;
}
EventQueue::List<IAccessoriesIndexListener>& EventQueue::AccessoriesIndexListeners() {
    return State().accessoriesIndexListeners;
}
EventQueue::List<ISoundChangedListener>& EventQueue::SoundChangedListeners() {
    return State().soundChangedListeners;
}
EventQueue::List<IMusicChangedListener>& EventQueue::MusicChangedListeners() {
    return State().musicChangedListeners;
}
EventQueue::List<IDifficultyBalancerListener>& EventQueue::DifficultyBalancerListeners() {
    return State().difficultyBalancerListeners;
}
EventQueue::List<IAdStartListener>& EventQueue::AdStartListeners() { return State().adStartListeners; }
EventQueue::List<IAdSkipListener>& EventQueue::AdSkipListeners() { return State().adSkipListeners; }
EventQueue::List<IAdCompleteListener>& EventQueue::AdCompleteListeners() {
    return State().adCompleteListeners;
}

// The lambda may capture the position by reference because Walk runs it before this function
// returns. The other notifiers with arguments rely on the same thing, so a change to deferred
// delivery would need copies.
void EventQueue::NotifyOnPlayerPositionChanged(const Engine::Vector3& newPosition) {
    Walk(OnPlayerPositionChangedListeners(),
         [&](IOnPlayerPositionChangedListener& l) { l.OnPlayerPositionChanged(newPosition); });
}
// In an endless run this reaches the action bar, which sends a forms announcement of its own from
// inside the walk.
void EventQueue::NotifyOnPlayerSpawned(const Engine::Vector3& spawnPosition) {
    Walk(OnPlayerSpawnedListeners(), [&](IOnPlayerSpawnedListener& l) { l.OnPlayerSpawned(spawnPosition); });
}
// The index is passed on as given, with no comparison to the previous one, so sending the same
// index twice makes listeners run twice.
void EventQueue::NotifyOnCurrentPlatformIndexChanged(int index) {
    Walk(OnCurrentPlatformIndexChangedListeners(),
         [&](IOnCurrentPlatformIndexChangedListener& l) { l.OnCurrentPlatformIndexChanged(index); });
}
// In an endless run this leads to the saved best score being updated and, for a logged-in player,
// posted. All of that starts before the notifier returns.
void EventQueue::NotifyOnPlayerDied(const Engine::Vector3& deathPosition, PlatformTypes platform,
                                    PlayerForms form) {
    Walk(OnPlayerDiedListeners(),
         [&](IOnPlayerDiedListener& l) { l.OnPlayerDied(deathPosition, platform, form); });
}
// Both forms are forwarded without checking that they differ; a sender that wants to report real
// changes only has to test for that first.
void EventQueue::NotifyOnPlayerFormChanged(PlayerForms previousForm, PlayerForms newForm,
                                           bool needAnimation) {
    Walk(OnPlayerFormChangedListeners(), [&](IOnPlayerFormChangedListener& l) {
        l.OnPlayerFormChanged(previousForm, newForm, needAnimation);
    });
}
// Forwards the value as it is, so any limits on it have to be applied by the sender.
void EventQueue::NotifyOnPlayerJumpTimeChanged(float percentile) {
    Walk(OnPlayerJumpTimeChangedListeners(),
         [&](IOnPlayerJumpTimeChangedListener& l) { l.OnPlayerJumpTimeChanged(percentile); });
}
// Notifiers are named Notify plus the callback's name, so the trailing Listener here comes from
// the callback itself.
void EventQueue::NotifyOnLandedStateChangedListener(bool isLanded) {
    Walk(LandedStateChangedListeners(),
         [&](ILandedStateChangedListener& l) { l.OnLandedStateChangedListener(isLanded); });
}
// Does not trigger the last-platform event; a sender leaving the last platform has to call
// NotifyOnLeftLastPlatform as well if those listeners should hear of it.
void EventQueue::NotifyOnLeftPlatform(int index) {
    Walk(LeftPlatformListeners(), [&](ILeftPlatformListener& l) { l.OnLeftPlatform(index); });
}
// Events without arguments use a lambda with an empty capture list, as there is nothing to
// forward.
void EventQueue::NotifyOnLeftLastPlatform() {
    Walk(LeftLastPlatformListeners(), [](ILeftLastPlatformListener& l) { l.OnLeftLastPlatform(); });
}
void EventQueue::NotifyOnReachedLastPlatform() {
    Walk(ReachedLastPlatformListeners(), [](IReachedLastPlatformListener& l) { l.OnReachedLastPlatform(); });
}
// The form and the button index travel together; the hub does not check that they belong to each
// other.
void EventQueue::NotifyOnActionBarButtonPressed(PlayerForms form, int buttonIndex) {
    Walk(OnActionBarButtonPressedListeners(),
         [&](IOnActionBarButtonPressedListener& l) { l.OnActionBarButtonPressed(form, buttonIndex); });
}
// Each listener gets a reference to the same list, not a copy of its own. The sender must leave it
// unchanged until the walk ends, which matters for shared buffers such as the one the endless
// action bar passes.
void EventQueue::NotifyOnAvailablePlayerFormsChanged(const BufferedList<PlayerForms>& availableForms) {
    Walk(AvailablePlayerFormsChangedListeners(),
         [&](IAvailablePlayerFormsChangedListener& l) { l.OnAvailablePlayerFormsChanged(availableForms); });
}
// The list is forwarded whatever the flag says, so listeners have to look at shouldBeVisible
// themselves.
void EventQueue::NotifyOnHighlightFormChanged(bool shouldBeVisible,
                                              const BufferedList<PlayerForms>& nextForm) {
    Walk(HighlightFormChangedListeners(),
         [&](IHighlightFormChangedListener& l) { l.OnHighlightFormChanged(shouldBeVisible, nextForm); });
}
// Walks a different list from NotifyOnHighlightFormChanged, so calling one does not inform the
// listeners of the other.
void EventQueue::NotifyOnHighlightChanged(bool canHighlight) {
    Walk(HighlightChangedListeners(),
         [&](IHighlightChangedListener& l) { l.OnHighlightChanged(canHighlight); });
}
void EventQueue::NotifyOnWallDestroyed() {
    Walk(WallDestroyedListeners(), [](IWallDestroyedListener& l) { l.OnWallDestroyed(); });
}
// Follows the callback name, which is shorter than the list name: the walk goes over
// PossibleScoreChangedListeners.
void EventQueue::NotifyOnPossibleChanged(int possibleScore) {
    Walk(PossibleScoreChangedListeners(),
         [&](IPossibleScoreChangedListener& l) { l.OnPossibleChanged(possibleScore); });
}
// The hub keeps no copy of the score, so a listener that registers late does not learn the current
// value until the next change is sent.
void EventQueue::NotifyOnScoreChanged(int score) {
    Walk(ScoreChangedListeners(), [&](IScoreChangedListener& l) { l.OnScoreChanged(score); });
}
void EventQueue::NotifyOnStarCountChanged(int starCount) {
    Walk(StarCountChangedListeners(), [&](IStarCountChangedListener& l) { l.OnStarCountChanged(starCount); });
}
void EventQueue::NotifyOnLevelStarted(int levelID) {
    Walk(OnLevelStartedListeners(), [&](IOnLevelStartedListener& l) { l.OnLevelStarted(levelID); });
}
// Sent with the same flag to every listener, whether or not the level was completed, so listeners
// that care about success have to test it.
void EventQueue::NotifyOnLevelEnded(int levelID, bool completed) {
    Walk(OnLevelEndedListeners(), [&](IOnLevelEndedListener& l) { l.OnLevelEnded(levelID, completed); });
}
// The hub stores no pause state and does not filter repeats; it only passes the flag on.
void EventQueue::NotifyOnGamePaused(bool val) {
    Walk(OnGamePausedListeners(), [&](IOnGamePausedListener& l) { l.OnGamePaused(val); });
}
// Every listener hears every button type, so each one has to pick out the types it handles.
void EventQueue::NotifyOnPauseButtonClicked(PauseButtonType type) {
    Walk(PauseButtonClickListeners(),
         [&](UI::IPauseButtonClickListener& l) { l.OnPauseButtonClicked(type); });
}
void EventQueue::NotifyOnTutorialStarted(int index) {
    Walk(TutorialStartedListeners(), [&](ITutorialStartedListener& l) { l.OnTutorialStarted(index); });
}
void EventQueue::NotifyOnTutorialFinished(int index) {
    Walk(TutorialFinishedListeners(), [&](ITutorialFinishedListener& l) { l.OnTutorialFinished(index); });
}
// Captures both ints by reference and hands them on in the same order, step first.
void EventQueue::NotifyOnTutorialStepChanged(int step, int value) {
    Walk(TutorialStepChangedListeners(),
         [&](ITutorialStepChangedListener& l) { l.OnTutorialStepChanged(step, value); });
}
// Must be sent while the listeners still exist, since they use it to clean up.
// EndlessModeController unregisters from the death list and from this one during the walk, and so
// gets no further calls until it is initialized again.
void EventQueue::NotifyOnBeforeSceneChange(int buildIndex) {
    Walk(BeforeSceneChangeListeners(),
         [&](IBeforeSceneChangeListener& l) { l.OnBeforeSceneChange(buildIndex); });
}
// Has its own list, so an object that left the before-change list still gets this event if it
// registered here separately.
void EventQueue::NotifyOnAfterSceneChange(int buildIndex) {
    Walk(AfterSceneChangeListeners(),
         [&](IAfterSceneChangeListener& l) { l.OnAfterSceneChange(buildIndex); });
}
// Carries no build index, unlike the two scene-change events, so listeners cannot tell from the
// call which scene is loading.
void EventQueue::NotifyOnSceneLoadStarted() {
    Walk(SceneLoadStartedListeners(), [](ISceneLoadStartedListener& l) { l.OnSceneLoadStarted(); });
}
void EventQueue::NotifyOnSceneLoadFinished() {
    Walk(SceneLoadFinishedListeners(), [](ISceneLoadFinishedListener& l) { l.OnSceneLoadFinished(); });
}
// Walks the same list as NotifyOnMapLoadFinished but calls the other method. The hub does not
// enforce that the two come in pairs; that is up to the sender.
void EventQueue::NotifyOnMapLoadStarted() {
    Walk(OnMapLoadProgressListeners(), [](IOnMapLoadProgressListener& l) { l.OnMapLoadStarted(); });
}
void EventQueue::NotifyOnMapLoadFinished() {
    Walk(OnMapLoadProgressListeners(), [](IOnMapLoadProgressListener& l) { l.OnMapLoadFinished(); });
}
// The map ID lets listeners tell several maps apart, as all of them share this one list.
void EventQueue::NotifyOnUnlockAnimationStarted(int mapID) {
    Walk(UnlockAnimationStartedListeners(),
         [&](IUnlockAnimationStartedListener& l) { l.OnUnlockAnimationStarted(mapID); });
}
void EventQueue::NotifyOnUnlockAnimationFinished(int mapID) {
    Walk(UnlockAnimationFinishedListeners(),
         [&](IUnlockAnimationFinishedListener& l) { l.OnUnlockAnimationFinished(mapID); });
}
// Presses that hit the GUI are sent too; a listener that wants only presses on the world has to
// test isGUIHit.
void EventQueue::NotifyOnPointerPress(int id, bool isGUIHit, const Engine::Vector3& position) {
    Walk(PointerPressListeners(),
         [&](IPointerPressListener& l) { l.OnPointerPress(id, isGUIHit, position); });
}
// Runs the full list for each reported move, so callbacks here should stay cheap.
void EventQueue::NotifyOnPointerMove(int id, bool isGUIHit, const Engine::Vector3& position) {
    Walk(PointerMoveListeners(), [&](IPointerMoveListener& l) { l.OnPointerMove(id, isGUIHit, position); });
}
// The id is the link back to the earlier press, as the GUI flag is not sent again here.
void EventQueue::NotifyOnPointerRelease(int id, const Engine::Vector3& position) {
    Walk(PointerReleaseListeners(), [&](IPointerReleaseListener& l) { l.OnPointerRelease(id, position); });
}
// All registered listeners get the key. A callback returns nothing, so it cannot mark the key as
// handled and stop the others from seeing it.
void EventQueue::NotifyOnKeyDown(Engine::Key key) {
    Walk(OnKeyDownListeners(), [&](IOnKeyDownListener& l) { l.OnKeyDown(key); });
}
// The new index is not checked against any range here, and the same goes for the other index
// notifiers below.
void EventQueue::NotifyOnHairIndexChanged(int to) {
    Walk(HairIndexListeners(), [&](IHairIndexListener& l) { l.OnHairIndexChanged(to); });
}
void EventQueue::NotifyOnBodyIndexChanged(int to) {
    Walk(BodyIndexListeners(), [&](IBodyIndexListener& l) { l.OnBodyIndexChanged(to); });
}
void EventQueue::NotifyOnBackgroundTextureIndexChanged(int to) {
    Walk(BackgroundTextureIndexListeners(),
         [&](IBackgroundTextureIndexListener& l) { l.OnBackgroundTextureIndexChanged(to); });
}
void EventQueue::NotifyOnAccessoriesIndexChanged(int to) {
    Walk(AccessoriesIndexListeners(), [&](IAccessoriesIndexListener& l) { l.OnAccessoriesIndexChanged(to); });
}
// Sound and music have separate lists, so an object that follows both volumes must register in
// both.
void EventQueue::NotifyOnSoundChanged(float value) {
    Walk(SoundChangedListeners(), [&](ISoundChangedListener& l) { l.OnSoundChanged(value); });
}
void EventQueue::NotifyOnMusicChanged(float value) {
    Walk(MusicChangedListeners(), [&](IMusicChangedListener& l) { l.OnMusicChanged(value); });
}
// Passes on the new value only; a listener that needs the difference has to keep the previous one
// itself.
void EventQueue::NotifyOnDifficultyBalancerChanged(float difficultyBalancer) {
    Walk(DifficultyBalancerListeners(),
         [&](IDifficultyBalancerListener& l) { l.OnDifficultyBalancerChanged(difficultyBalancer); });
}
// The strings are captured and passed by reference, so no text is copied per listener, and a
// listener that stores them makes its own copy.
void EventQueue::NotifyOnAdStart(bool rewarded, const std::string& placement, const std::string& source) {
    Walk(AdStartListeners(), [&](IAdStartListener& l) { l.OnAdStart(rewarded, placement, source); });
}
// The hub does not track which adverts were started, so a skip is forwarded even without an
// earlier start.
void EventQueue::NotifyOnAdSkip(bool rewarded, const std::string& placement, const std::string& source) {
    Walk(AdSkipListeners(), [&](IAdSkipListener& l) { l.OnAdSkip(rewarded, placement, source); });
}
// Every completed advert arrives here, rewarded or not, so a listener that grants something has to
// test the flag first.
void EventQueue::NotifyOnAdComplete(bool rewarded, const std::string& placement, const std::string& source) {
    Walk(AdCompleteListeners(), [&](IAdCompleteListener& l) { l.OnAdComplete(rewarded, placement, source); });
}

} // namespace Quabb
