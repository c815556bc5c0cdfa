/*
 * Gives the three base classes their class descriptions and keeps the ownership lists. A component
 * enters its owner's list when constructed and leaves it when destroyed; its destructor first
 * destroys what it owns.
 */
#include "vcl/TComponent.h"

#include "vcl/rtti/ClassBuilder.h"

#include <algorithm>

namespace vcl {

const ClassInfo& TObject::StaticClass() {
    static const ClassInfo info = ClassBuilder<TObject>("TObject", nullptr).Build();
    return info;
}

const std::string& TObject::ClassName() const {
    return ClassType().Name();
}

bool TObject::InheritsFrom(const ClassInfo& cls) const {
    return ClassType().InheritsFrom(cls);
}

const ClassInfo& TPersistent::StaticClass() {
    // Building on the first call, and asking the parent class for its description here, puts the
    // parent's first, whatever order static objects are initialised in.
    static const ClassInfo info =
        ClassBuilder<TPersistent>("TPersistent", &TObject::StaticClass()).Build();
    return info;
}

const ClassInfo& TComponent::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<TComponent>("TComponent", &TPersistent::StaticClass())
            .Property("Left", &TComponent::SetDesignPosition)
            .Property("Top", &TComponent::SetDesignPosition)
            .Build();
    return info;
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_ != nullptr)
        owner_->InsertComponent(this);
}

TComponent::~TComponent() {
    // Set first, so that components destroyed below can see that their owner is going.
    state_ |= csDestroying;
    DestroyComponents();
    if (owner_ != nullptr)
        owner_->RemoveComponent(this);
}

// Searches only the directly owned components; the first exact match wins, and no match gives
// null.
TComponent* TComponent::FindComponent(const std::string& name) const {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const TComponent* c) { return c->Name() == name; });
    return it == components_.end() ? nullptr : *it;
}

void TComponent::DestroyComponents() {
    // Each destroyed component removes itself from the list on the way.
    while (!components_.empty())
        delete components_.back();
}

void TComponent::SetLoading(bool loading) {
    state_ = loading ? (state_ | csLoading) : (state_ & ~csLoading);
}

void TComponent::InsertComponent(TComponent* component) {
    components_.push_back(component);
}

void TComponent::RemoveComponent(TComponent* component) {
    // DestroyComponents relies on this removal to reach the end of its loop.
    std::erase(components_, component);
    component->owner_ = nullptr;
}

} // namespace vcl
