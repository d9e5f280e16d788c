/*
 * Sets out the callbacks through which game, interface, input, settings and advert events reach
 * interested objects without the sender knowing them. EventQueue calls them directly while the
 * sender waits, so slow work in a callback delays the sender and the remaining listeners.
 * Arguments passed by reference belong to the sender, so a listener that needs them after the
 * callback returns should copy them. A class may implement several interfaces, but it must
 * register in the list of each one separately.
 */
#pragma once

// The listener interfaces of the event hub: one per event, each with the event's one method
// (the map-load interface has two). Listeners register and remove themselves through the
// hub's list getters.

#include "Engine/core/Vector3.h"
#include "Engine/input/Input.h"
#include "ExternalShared/collections/BufferedList.h"
#include "Scripts/data/PauseButtonType.h"
#include "Scripts/platforms/PlatformTypes.h"
#include "Scripts/player/PlayerForms.h"

#include <string>

namespace Quabb {

class IOnPlayerPositionChangedListener {
public:
    // Listeners are handled through interface pointers, so the destructor is virtual to make
    // destruction through such a pointer well defined. The same holds for the interfaces below.
    virtual ~IOnPlayerPositionChangedListener() = default;
    virtual void OnPlayerPositionChanged(const Engine::Vector3& newPosition) = 0;
};

class IOnPlayerSpawnedListener {
public:
    virtual ~IOnPlayerSpawnedListener() = default;
    // The endless action bar ignores the position and announces forms starting from platform 0.
    virtual void OnPlayerSpawned(const Engine::Vector3& spawnPosition) = 0;
};

class IOnCurrentPlatformIndexChangedListener {
public:
    virtual ~IOnCurrentPlatformIndexChangedListener() = default;
    // The endless action bar uses the index as the start of its window of four platforms: index 5
    // covers platforms 5 to 8.
    virtual void OnCurrentPlatformIndexChanged(int index) = 0;
};

class IOnPlayerDiedListener {
public:
    virtual ~IOnPlayerDiedListener() = default;
    // Endless mode takes the x coordinate of the position as the distance reached and ignores the
    // platform and the form.
    virtual void OnPlayerDied(const Engine::Vector3& deathPosition, PlatformTypes platform,
                              PlayerForms form) = 0;
};

class IOnPlayerFormChangedListener {
public:
    virtual ~IOnPlayerFormChangedListener() = default;
    // Both forms are passed, so a listener can react to the transition without remembering the
    // earlier form itself.
    virtual void OnPlayerFormChanged(PlayerForms previousForm, PlayerForms newForm, bool needAnimation) = 0;
};

class IOnPlayerJumpTimeChangedListener {
public:
    virtual ~IOnPlayerJumpTimeChangedListener() = default;
    // The hub forwards the value without scaling or clamping it, so its range is up to the sender.
    virtual void OnPlayerJumpTimeChanged(float percentile) = 0;
};

class ILandedStateChangedListener {
public:
    virtual ~ILandedStateChangedListener() = default;
    // The callback's own name ends in Listener, unlike its neighbours, and an override has to
    // spell it that way.
    virtual void OnLandedStateChangedListener(bool isLanded) = 0;
};

class ILeftPlatformListener {
public:
    virtual ~ILeftPlatformListener() = default;
    virtual void OnLeftPlatform(int index) = 0;
};

class ILeftLastPlatformListener {
public:
    virtual ~ILeftLastPlatformListener() = default;
    // A separate event from OnLeftPlatform: the hub does not derive one from the other, so a
    // listener that needs both registers twice.
    virtual void OnLeftLastPlatform() = 0;
};

class IReachedLastPlatformListener {
public:
    virtual ~IReachedLastPlatformListener() = default;
    virtual void OnReachedLastPlatform() = 0;
};

class IOnActionBarButtonPressedListener {
public:
    virtual ~IOnActionBarButtonPressedListener() = default;
    virtual void OnActionBarButtonPressed(PlayerForms form, int buttonIndex) = 0;
};

class IAvailablePlayerFormsChangedListener {
public:
    virtual ~IAvailablePlayerFormsChangedListener() = default;
    // The endless action bar sends the list it borrows from Common::FormsBuffer(), and asks for
    // that buffer again at its next announcement, so keep a copy rather than the reference.
    virtual void OnAvailablePlayerFormsChanged(const BufferedList<PlayerForms>& availableForms) = 0;
};

class IHighlightFormChangedListener {
public:
    virtual ~IHighlightFormChangedListener() = default;
    virtual void OnHighlightFormChanged(bool shouldBeVisible, const BufferedList<PlayerForms>& nextForm) = 0;
};

class IHighlightChangedListener {
public:
    virtual ~IHighlightChangedListener() = default;
    virtual void OnHighlightChanged(bool canHighlight) = 0;
};

class IWallDestroyedListener {
public:
    virtual ~IWallDestroyedListener() = default;
    virtual void OnWallDestroyed() = 0;
};

class IPossibleScoreChangedListener {
public:
    virtual ~IPossibleScoreChangedListener() = default;
    // The callback name leaves out the word Score that the interface name has; OnScoreChanged
    // below is a different event with its own list.
    virtual void OnPossibleChanged(int possibleScore) = 0;
};

class IScoreChangedListener {
public:
    virtual ~IScoreChangedListener() = default;
    virtual void OnScoreChanged(int score) = 0;
};

class IStarCountChangedListener {
public:
    virtual ~IStarCountChangedListener() = default;
    virtual void OnStarCountChanged(int starCount) = 0;
};

class IOnLevelStartedListener {
public:
    virtual ~IOnLevelStartedListener() = default;
    virtual void OnLevelStarted(int levelID) = 0;
};

class IOnLevelEndedListener {
public:
    virtual ~IOnLevelEndedListener() = default;
    virtual void OnLevelEnded(int levelID, bool completed) = 0;
};

class IOnGamePausedListener {
public:
    virtual ~IOnGamePausedListener() = default;
    virtual void OnGamePaused(bool val) = 0;
};

namespace UI {
// Declared in the nested UI namespace, so code directly in Quabb has to write
// UI::IPauseButtonClickListener, as the hub does.
class IPauseButtonClickListener {
public:
    virtual ~IPauseButtonClickListener() = default;
    virtual void OnPauseButtonClicked(PauseButtonType type) = 0;
};
} // namespace UI

class ITutorialStartedListener {
public:
    virtual ~ITutorialStartedListener() = default;
    virtual void OnTutorialStarted(int index) = 0;
};

class ITutorialFinishedListener {
public:
    virtual ~ITutorialFinishedListener() = default;
    virtual void OnTutorialFinished(int index) = 0;
};

class ITutorialStepChangedListener {
public:
    virtual ~ITutorialStepChangedListener() = default;
    // Both arguments are plain ints, so swapping them would still compile; the order is step, then
    // value.
    virtual void OnTutorialStepChanged(int step, int value) = 0;
};

class IBeforeSceneChangeListener {
public:
    virtual ~IBeforeSceneChangeListener() = default;
    // A suitable point to unregister: EndlessModeController removes all its registrations from
    // inside this callback.
    virtual void OnBeforeSceneChange(int buildIndex) = 0;
};

class IAfterSceneChangeListener {
public:
    virtual ~IAfterSceneChangeListener() = default;
    virtual void OnAfterSceneChange(int buildIndex) = 0;
};

class ISceneLoadStartedListener {
public:
    virtual ~ISceneLoadStartedListener() = default;
    virtual void OnSceneLoadStarted() = 0;
};

class ISceneLoadFinishedListener {
public:
    virtual ~ISceneLoadFinishedListener() = default;
    virtual void OnSceneLoadFinished() = 0;
};

// One registration covers both the start and the finish of a load. Both methods are pure virtual,
// so a listener interested in one still has to define the other.
class IOnMapLoadProgressListener {
public:
    virtual ~IOnMapLoadProgressListener() = default;
    virtual void OnMapLoadStarted() = 0;
    virtual void OnMapLoadFinished() = 0;
};

class IUnlockAnimationStartedListener {
public:
    virtual ~IUnlockAnimationStartedListener() = default;
    virtual void OnUnlockAnimationStarted(int mapID) = 0;
};

class IUnlockAnimationFinishedListener {
public:
    virtual ~IUnlockAnimationFinishedListener() = default;
    virtual void OnUnlockAnimationFinished(int mapID) = 0;
};

class IPointerPressListener {
public:
    virtual ~IPointerPressListener() = default;
    virtual void OnPointerPress(int id, bool isGUIHit, const Engine::Vector3& position) = 0;
};

class IPointerMoveListener {
public:
    virtual ~IPointerMoveListener() = default;
    virtual void OnPointerMove(int id, bool isGUIHit, const Engine::Vector3& position) = 0;
};

class IPointerReleaseListener {
public:
    virtual ~IPointerReleaseListener() = default;
    // Unlike press and move, a release carries no isGUIHit flag. A listener that needs it has to
    // remember it from an earlier event with the same id.
    virtual void OnPointerRelease(int id, const Engine::Vector3& position) = 0;
};

class IOnKeyDownListener {
public:
    virtual ~IOnKeyDownListener() = default;
    virtual void OnKeyDown(Engine::Key key) = 0;
};

class IHairIndexListener {
public:
    virtual ~IHairIndexListener() = default;
    // The index interfaces from here on take the same single int, but their method names differ,
    // so one class can implement several of them without a clash.
    virtual void OnHairIndexChanged(int to) = 0;
};

class IBodyIndexListener {
public:
    virtual ~IBodyIndexListener() = default;
    virtual void OnBodyIndexChanged(int to) = 0;
};

class IBackgroundTextureIndexListener {
public:
    virtual ~IBackgroundTextureIndexListener() = default;
    virtual void OnBackgroundTextureIndexChanged(int to) = 0;
};

class IAccessoriesIndexListener {
public:
    virtual ~IAccessoriesIndexListener() = default;
    virtual void OnAccessoriesIndexChanged(int to) = 0;
};

class ISoundChangedListener {
public:
    virtual ~ISoundChangedListener() = default;
    virtual void OnSoundChanged(float value) = 0;
};

class IMusicChangedListener {
public:
    virtual ~IMusicChangedListener() = default;
    virtual void OnMusicChanged(float value) = 0;
};

class IDifficultyBalancerListener {
public:
    virtual ~IDifficultyBalancerListener() = default;
    virtual void OnDifficultyBalancerChanged(float difficultyBalancer) = 0;
};

class IAdStartListener {
public:
    virtual ~IAdStartListener() = default;
    // Placement and source are both strings, so the compiler cannot catch a swap. The skip and
    // complete callbacks use the same argument order.
    virtual void OnAdStart(bool rewarded, const std::string& placement, const std::string& source) = 0;
};

class IAdSkipListener {
public:
    virtual ~IAdSkipListener() = default;
    virtual void OnAdSkip(bool rewarded, const std::string& placement, const std::string& source) = 0;
};

class IAdCompleteListener {
public:
    virtual ~IAdCompleteListener() = default;
    virtual void OnAdComplete(bool rewarded, const std::string& placement, const std::string& source) = 0;
};

} // namespace Quabb
