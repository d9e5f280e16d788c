/*
 * Runs the options window: it wires the tabs, shows one page at a time and handles closing. Show
 * performs the one-time wiring, selects the remembered page and only then shows the base panel. A
 * tab click goes through SetSelected, which restyles the header, hides all pages, shows the chosen
 * one and takes the title from it. Tabs and pages are matched purely by index, so Fragments must
 * be in the same order as the header's controls.
 */
#include "Scripts/screens/options/OptionsGUI.h"

#include "Engine/objects/CloneMap.h"
#include "Engine/objects/SceneObject.h"
#include "ExternalShared/ui/CanvasService.h"
#include "Scripts/data/ColorDatabase.h"
#include "Scripts/screens/BasePanelGUI.h"
#include "Scripts/screens/PanelManager.h"
#include "Scripts/screens/ScreenParts.h"
#include "Scripts/screens/options/IFragment.h"
#include "Scripts/screens/options/ScrollableHeaderGUI.h"

#include "ExternalShared/localisation/LanguageManager.h"

namespace Quabb::UI {

void OptionsGUI::RemapReferences(const Engine::CloneMap& map) {
    VexoSingleton<OptionsGUI>::RemapReferences(map);
    BasePanel = map.Remap(BasePanel);
    ScrollableHeader = map.Remap(ScrollableHeader);
    for (Engine::Ref<Engine::SceneObject>& fragment : Fragments)
        fragment = map.Remap(fragment);
}

void OptionsGUI::OnSingletonInitComplete() {
    Engine::Surface* canvas = Vexo::UI::CanvasService::Get(1000, false, true, 1366, 768);
    GetTransform().SetParent(&canvas->GetTransform(), false);
}

const std::vector<IFragment*>& OptionsGUI::Pages() {
    // The list is rebuilt when its length differs from that of Fragments, so the component search
    // normally runs once.
    if (m_IFragments.size() != Fragments.size()) {
        m_IFragments.clear();
        for (const Engine::Ref<Engine::SceneObject>& fragment : Fragments) {
            // An object that is missing or has no IFragment still adds a null entry, which keeps
            // later pages at the index of their tab.
            IFragment* page = nullptr;
            if (Engine::SceneObject* object = fragment.Get())
                for (Engine::Component* component : object->GetComponents<Engine::Component>())
                    if ((page = dynamic_cast<IFragment*>(component)) != nullptr) break;
            m_IFragments.push_back(page);
        }
    }
    return m_IFragments;
}

void OptionsGUI::Initialize() {
    if (isInitialized) return;
    // Set before the header test, so a window without a header still gets its close action and is
    // not wired twice.
    isInitialized = true;
    if (BasePanelGUI* panel = BasePanel.Get())
        panel->SetOnClickListener([this] {
            Parts::PlayButtonSound();
            OnClose();
        });
    ScrollableHeaderGUI* header = ScrollableHeader.Get();
    if (header == nullptr) return;
    header->Initialize(ColorDatabase::GetTheme(ColorDatabase::INDEX_THEME_BLUE),
                       ColorDatabase::GetTheme(ColorDatabase::INDEX_THEME_YELLOW));
    const int pages = static_cast<int>(Pages().size());
    // Stops at the shorter list: with four pages and three tabs, i runs from 0 to 2 and page 3
    // gets no tab.
    for (int i = 0; i < pages && i < header->Count(); ++i)
        if (QuabbButton* tab = header->GetControl(i))
            tab->SetOnClickAction([this, i] {
                Parts::PlayButtonSound();
                SetSelected(i);
            });
}

void OptionsGUI::Show() {
    // Must precede SetSelected, because the header cannot restyle its buttons until Initialize has
    // given it the themes.
    Initialize();
    SetSelected(LastSelectedIndex);
    if (BasePanelGUI* panel = BasePanel.Get()) panel->Show();
}

void OptionsGUI::Hide() {
    if (BasePanelGUI* panel = BasePanel.Get()) panel->Hide();
}

void OptionsGUI::SetSelected(int i) {
    if (ScrollableHeaderGUI* header = ScrollableHeader.Get()) header->SetSelected(i);
    const std::vector<IFragment*>& pages = Pages();
    // The chosen page is hidden too, so selecting the current tab again runs its Hide and then its
    // Show.
    for (IFragment* page : pages)
        if (page != nullptr) page->Hide();
    if (i >= 0 && i < static_cast<int>(pages.size()) && pages[static_cast<std::size_t>(i)] != nullptr) {
        IFragment* page = pages[static_cast<std::size_t>(i)];
        page->Show();
        if (BasePanelGUI* panel = BasePanel.Get()) panel->SetTitle(LanguageManager::Get(page->Name()));
    }
    LastSelectedIndex = i;
}

void OptionsGUI::OnClose() {
    // A close action replaces the default hiding, so it has to take the window away itself if that
    // is wanted.
    if (OnCloseAction.Value()) {
        OnCloseAction.Value()();
        return;
    }
    PanelManager::Hide(*this);
}

} // namespace Quabb::UI
