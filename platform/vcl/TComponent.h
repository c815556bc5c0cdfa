#pragma once

#include "vcl/TPersistent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vcl {

enum ComponentStateFlag : std::uint8_t {
    csLoading = 1 << 0,    // its stored layout is being read
    csDestroying = 1 << 1, // its destructor has begun
};

// A named object with an owner. The owner destroys the components it owns when it is destroyed;
// a component destroyed earlier leaves its owner's list first, so nothing is destroyed twice.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    int ComponentCount() const { return int(components_.size()); }
    TComponent* Components(int index) const { return components_[std::size_t(index)]; }
    TComponent* FindComponent(const std::string& name) const;

    bool IsLoading() const { return (state_ & csLoading) != 0; }
    bool IsDestroying() const { return (state_ & csDestroying) != 0; }

    // Destroys every owned component, the most recently inserted first.
    void DestroyComponents();

    // Called on each component once the stored layout it came from has been read.
    virtual void Loaded() {}
    // A stored layout nests this component's object inside `parent`'s; controls take it as
    // their parent window.
    virtual void SetParentComponent(TComponent* parent) { (void)parent; }

protected:
    void SetLoading(bool loading);
    // A stored layout gives a component without a window a place on its design surface (Left
    // and Top), which means nothing on screen: it is read and dropped.
    void SetDesignPosition(int) {}
    // Marks the component as being destroyed, for derived destructors that tear down early.
    void BeginDestroy() { state_ |= csDestroying; }
    friend class FormReader;

private:
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    TComponent* owner_;
    std::string name_;
    std::vector<TComponent*> components_; // owned
    std::uint8_t state_ = 0;
};

} // namespace vcl
