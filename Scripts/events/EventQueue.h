/*
 * Declares the static functions through which gameplay, interface, scene and ad code reach each
 * other without holding references to one another. A class that wants an event implements its
 * listener interface and puts itself into that event's list with Add; the code where the event
 * happens calls the notify with the event's values as arguments. A notify returns nothing, so a
 * listener cannot answer or veto through it. Handling one event may change the registrations for
 * another, as a player spawn does for the lightning of a platform.
 */
#pragma once

#include "ExternalShared/collections/BufferedList.h"
#include "Scripts/events/EventListeners.h"

namespace Quabb {

// The game's one event hub. A raiser calls a notify; every listener registered for that event
// is called at once, on the raiser's thread, the last registered first. Lists are created on
// first use and kept for the game (freed with its host); listeners are plain references that remove
// themselves before they go away.
//
// A listener may remove itself or listeners registered after it while it is called; one added
// during a notify is first called by the next one. The walk never reads a slot at or past the
// list's current length, so removing listeners registered before the current one skips ahead
// instead of reading an empty slot. Main thread only; a notify allocates nothing.
class EventQueue {
public:
    // L is the listener interface, not the listening class. An object in several lists, such as
    // LightningParticleController, is stored in each under that list's interface pointer; passing
    // this to both Add and Remove converts it the same way, so the entry is found again.
    template <class L> using List = EventQueueList<L*>;

    // This list changes during its own notify: LightningParticleController removes itself from
    // inside the call once its window reports sleep. Walking from the last entry to the first
    // keeps the rest in reach: with A, B and C registered and B removing itself, A is still at
    // index 0 and is called next.
    static List<IOnPlayerPositionChangedListener>& OnPlayerPositionChangedListeners();
    // LightningParticleController adds itself to the position list from this event, because it
    // left that list when the character passed its window. Without a spawn event after a respawn
    // its bolts would stay dark.
    static List<IOnPlayerSpawnedListener>& OnPlayerSpawnedListeners();
    static List<IOnCurrentPlatformIndexChangedListener>& OnCurrentPlatformIndexChangedListeners();
    static List<IOnPlayerDiedListener>& OnPlayerDiedListeners();
    static List<IOnPlayerFormChangedListener>& OnPlayerFormChangedListeners();
    static List<IOnPlayerJumpTimeChangedListener>& OnPlayerJumpTimeChangedListeners();
    static List<ILandedStateChangedListener>& LandedStateChangedListeners();
    static List<ILeftPlatformListener>& LeftPlatformListeners();
    static List<ILeftLastPlatformListener>& LeftLastPlatformListeners();
    static List<IReachedLastPlatformListener>& ReachedLastPlatformListeners();
    static List<IOnActionBarButtonPressedListener>& OnActionBarButtonPressedListeners();
    static List<IAvailablePlayerFormsChangedListener>& AvailablePlayerFormsChangedListeners();
    static List<IHighlightFormChangedListener>& HighlightFormChangedListeners();
    static List<IHighlightChangedListener>& HighlightChangedListeners();
    static List<IWallDestroyedListener>& WallDestroyedListeners();
    static List<IPossibleScoreChangedListener>& PossibleScoreChangedListeners();
    static List<IScoreChangedListener>& ScoreChangedListeners();
    static List<IStarCountChangedListener>& StarCountChangedListeners();
    static List<IOnLevelStartedListener>& OnLevelStartedListeners();
    static List<IOnLevelEndedListener>& OnLevelEndedListeners();
    static List<IOnGamePausedListener>& OnGamePausedListeners();
    static List<UI::IPauseButtonClickListener>& PauseButtonClickListeners();
    static List<ITutorialStartedListener>& TutorialStartedListeners();
    static List<ITutorialFinishedListener>& TutorialFinishedListeners();
    static List<ITutorialStepChangedListener>& TutorialStepChangedListeners();
    static List<IBeforeSceneChangeListener>& BeforeSceneChangeListeners();
    static List<IAfterSceneChangeListener>& AfterSceneChangeListeners();
    static List<ISceneLoadStartedListener>& SceneLoadStartedListeners();
    static List<ISceneLoadFinishedListener>& SceneLoadFinishedListeners();
    // One list serves both the start and the finish of a map load, as the interface has a method
    // for each. A listener that needs just one leaves the other empty, as
    // LightningParticleController does with OnMapLoadStarted.
    static List<IOnMapLoadProgressListener>& OnMapLoadProgressListeners();
    static List<IUnlockAnimationStartedListener>& UnlockAnimationStartedListeners();
    static List<IUnlockAnimationFinishedListener>& UnlockAnimationFinishedListeners();
    static List<IPointerPressListener>& PointerPressListeners();
    static List<IPointerMoveListener>& PointerMoveListeners();
    static List<IPointerReleaseListener>& PointerReleaseListeners();
    static List<IOnKeyDownListener>& OnKeyDownListeners();
    static List<IHairIndexListener>& HairIndexListeners();
    static List<IBodyIndexListener>& BodyIndexListeners();
    static List<IBackgroundTextureIndexListener>& BackgroundTextureIndexListeners();
    static List<IAccessoriesIndexListener>& AccessoriesIndexListeners();
    static List<ISoundChangedListener>& SoundChangedListeners();
    static List<IMusicChangedListener>& MusicChangedListeners();
    static List<IDifficultyBalancerListener>& DifficultyBalancerListeners();
    static List<IAdStartListener>& AdStartListeners();
    static List<IAdSkipListener>& AdSkipListeners();
    static List<IAdCompleteListener>& AdCompleteListeners();

    // Also the clock of the bullets in flight: TurretfieldBullet adds a whole frame's DeltaTime to
    // its flight on each call. Two calls in one frame would move it two steps, and without calls
    // it hangs where it is.
    static void NotifyOnPlayerPositionChanged(const Engine::Vector3& newPosition);
    static void NotifyOnPlayerSpawned(const Engine::Vector3& spawnPosition);
    static void NotifyOnCurrentPlatformIndexChanged(int index);
    static void NotifyOnPlayerDied(const Engine::Vector3& deathPosition, PlatformTypes platform,
                                   PlayerForms form);
    // Both forms have the same type, so the compiler does not catch swapped arguments: the old
    // form goes first.
    static void NotifyOnPlayerFormChanged(PlayerForms previousForm, PlayerForms newForm, bool needAnimation);
    static void NotifyOnPlayerJumpTimeChanged(float percentile);
    static void NotifyOnLandedStateChangedListener(bool isLanded);
    static void NotifyOnLeftPlatform(int index);
    static void NotifyOnLeftLastPlatform();
    static void NotifyOnReachedLastPlatform();
    static void NotifyOnActionBarButtonPressed(PlayerForms form, int buttonIndex);
    // The list is passed by reference and the listeners run before this returns, so the raiser's
    // list has to stay alive and unchanged just for the length of the call.
    static void NotifyOnAvailablePlayerFormsChanged(const BufferedList<PlayerForms>& availableForms);
    static void NotifyOnHighlightFormChanged(bool shouldBeVisible, const BufferedList<PlayerForms>& nextForm);
    static void NotifyOnHighlightChanged(bool canHighlight);
    // WallDestructor raises this as the last step of a burst, when the pieces already have their
    // bodies and the records for putting them back are stored.
    static void NotifyOnWallDestroyed();
    static void NotifyOnPossibleChanged(int possibleScore);
    static void NotifyOnScoreChanged(int score);
    static void NotifyOnStarCountChanged(int starCount);
    static void NotifyOnLevelStarted(int levelID);
    // TurretfieldTurret stops firing whatever the value of completed, so this has to be raised for
    // a lost level as well as a won one.
    static void NotifyOnLevelEnded(int levelID, bool completed);
    static void NotifyOnGamePaused(bool val);
    static void NotifyOnPauseButtonClicked(PauseButtonType type);
    static void NotifyOnTutorialStarted(int index);
    static void NotifyOnTutorialFinished(int index);
    static void NotifyOnTutorialStepChanged(int step, int value);
    static void NotifyOnBeforeSceneChange(int buildIndex);
    static void NotifyOnAfterSceneChange(int buildIndex);
    static void NotifyOnSceneLoadStarted();
    static void NotifyOnSceneLoadFinished();
    static void NotifyOnMapLoadStarted();
    // LightningParticleController searches its children for emitters on this event, so the map's
    // objects have to exist before it is raised.
    static void NotifyOnMapLoadFinished();
    static void NotifyOnUnlockAnimationStarted(int mapID);
    static void NotifyOnUnlockAnimationFinished(int mapID);
    static void NotifyOnPointerPress(int id, bool isGUIHit, const Engine::Vector3& position);
    static void NotifyOnPointerMove(int id, bool isGUIHit, const Engine::Vector3& position);
    // Unlike press and move, a release does not say whether the pointer was over the GUI. A
    // listener that needs to know has to remember it from the press with the same id.
    static void NotifyOnPointerRelease(int id, const Engine::Vector3& position);
    static void NotifyOnKeyDown(Engine::Key key);
    static void NotifyOnHairIndexChanged(int to);
    static void NotifyOnBodyIndexChanged(int to);
    static void NotifyOnBackgroundTextureIndexChanged(int to);
    static void NotifyOnAccessoriesIndexChanged(int to);
    static void NotifyOnSoundChanged(float value);
    static void NotifyOnMusicChanged(float value);
    static void NotifyOnDifficultyBalancerChanged(float difficultyBalancer);
    // A string literal passed here first becomes a temporary std::string, which may allocate if it
    // is long, before the notify itself runs.
    static void NotifyOnAdStart(bool rewarded, const std::string& placement, const std::string& source);
    static void NotifyOnAdSkip(bool rewarded, const std::string& placement, const std::string& source);
    static void NotifyOnAdComplete(bool rewarded, const std::string& placement, const std::string& source);
};

} // namespace Quabb
