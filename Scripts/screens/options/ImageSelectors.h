#pragma once

#include "Engine/objects/Transform.h"
#include "ExternalShared/runtime/pools/ControlPoolingBehaviour.h"
#include "Scripts/screens/options/SelectableImage.h"
#include "Scripts/screens/options/SkinImage.h"

namespace Quabb::UI {

// A row of choices: slot i stands for choice i; one slot at most is marked.
template <class T> class ImageSelector : public ControlPoolingBehaviour<T> {
public:
    void Initialize() {
        for (const Engine::Ref<T>& ref : this->Controls)
            if (T* image = ref.Get()) image->Initialize();
    }
    void SetupControl(T* control) override {
        if (control == nullptr) return;
        control->Initialize();
        control->GetTransform().SetParent(&this->GetTransform(), false);
    }
    // An index outside the list unmarks every slot.
    void SetSelected(int index) {
        for (int i = 0; i < this->Count(); ++i)
            if (T* image = this->Controls[static_cast<std::size_t>(i)].Get())
                image->SetSelectedState(i == index);
    }
    // The marked slot, -1 for none.
    int Selected() const {
        for (int i = 0; i < this->Count(); ++i)
            if (const T* image = this->Controls[static_cast<std::size_t>(i)].Get();
                image && image->IsSelected())
                return i;
        return -1;
    }
};

class SelectableImageSelector : public ImageSelector<SelectableImage> {};
class SkinImageSelector : public ImageSelector<SkinImage> {};

} // namespace Quabb::UI
