/*
 * Keeps an ownership tree of raw pointers: a component registers with its owner when built, and
 * whichever of the two is destroyed first unlinks the pair, so neither keeps a dangling pointer.
 */
#include "toolkit/classes.h"

#include "core/unicode.h"

#include <algorithm>

namespace glyphora {

void TObject::Free() {
    BeforeDestruction();
    delete this;
}

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
    if (owner_)
        owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_)
        std::erase(owner_->components_, this);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    if (name.empty())
        return nullptr;
    for (TComponent* c : components_)
        if (unicode::asciiEqualIgnoringCase(c->Name(), name))
            return c;
    return nullptr;
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        // With the owner cleared, the child's destructor does not search this list, which has
        // already dropped it.
        last->owner_ = nullptr;
        last->Free();
    }
}

} // namespace glyphora
