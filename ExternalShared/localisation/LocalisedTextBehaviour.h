#pragma once

#include "Engine/objects/Behaviour.h"
#include "Engine/objects/Ref.h"
#include "Engine/ui/Label.h"
#include "ExternalShared/localisation/ILanguageChanged.h"
#include "ExternalShared/localisation/ITextSink.h"
#include "ExternalShared/localisation/LanguageKey.h"

// Shows the text of `key` in the text component of its object, and again whenever the
// language changes while it is enabled. A disabled one keeps its text until it is enabled.
class LocalisedTextBehaviour : public Engine::Behaviour, public ILanguageChanged {
public:
    // The object's text component, found when this component wakes: a text sink, else the
    // interface's label; none shows nothing.
    Engine::Ref<ITextSink> text;
    Engine::Ref<Engine::Label> label;
    LanguageKey key;

    const LanguageKey& Key() const { return key; }
    // Stores the key and shows its text at once.
    void Key(LanguageKey value);

    void OnLanguageChanged() override;

protected:
    LocalisedTextBehaviour() = default;
    LocalisedTextBehaviour(const LocalisedTextBehaviour&) = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Show();
};
