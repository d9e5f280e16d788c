/*
 * Keeps a text component in step with a language key. Awake finds the component, OnEnable joins
 * the listeners of LanguageManager, and each language change leads back to Show, which asks the
 * key for its value again.
 */
#include "ExternalShared/localisation/LocalisedTextBehaviour.h"

#include "Engine/objects/SceneObject.h"
#include "ExternalShared/localisation/LanguageManager.h"

void LocalisedTextBehaviour::Key(LanguageKey value) {
    key = std::move(value);
    Show();
}

void LocalisedTextBehaviour::OnLanguageChanged() { Show(); }

void LocalisedTextBehaviour::Awake() {
    text = Owner().GetComponent<ITextSink>();
    if (!text) label = Owner().GetComponent<Engine::Label>();
}

void LocalisedTextBehaviour::OnEnable() {
    LanguageManager::AddListener(this);
    // Language changes made while this was disabled were not heard, so the text may be out of
    // date.
    Show();
}

void LocalisedTextBehaviour::OnDisable() { LanguageManager::RemoveListener(this); }

// Destruction without a disable first must not leave the table pointing at it.
void LocalisedTextBehaviour::OnDestroy() { LanguageManager::RemoveListener(this); }

void LocalisedTextBehaviour::Show() {
    if (ITextSink* sink = text.Get()) {
        sink->SetText(key.Value());
    } else if (Engine::Label* shown = label.Get()) {
        shown->SetText(key.Value());
    }
}
