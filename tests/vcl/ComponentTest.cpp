/*
 * Checks ownership between components through the order in which their destructors log names, both
 * when the owner goes first and when a child is deleted before it.
 */
#include "vcl/TComponent.h"

#include <gtest/gtest.h>
#include <vector>

using vcl::TComponent;

namespace {

// Records the order in which components are destroyed.
class Tracked : public TComponent {
public:
    Tracked(TComponent* owner, std::string name, std::vector<std::string>& log)
        : TComponent(owner), log_(log) {
        SetName(std::move(name));
    }
    // This body runs before the TComponent destructor, which destroys the owned components, so an
    // owner logs its name ahead of theirs.
    ~Tracked() override { log_.push_back(Name()); }

private:
    // Held by reference, so the vector must outlive the components; the tests declare it outside
    // the block that holds the owner.
    std::vector<std::string>& log_;
};

} // namespace

TEST(ComponentTest, OwnerDestroysOwnedComponentsNewestFirst) {
    std::vector<std::string> log;
    {
        Tracked owner(nullptr, "owner", log);
        new Tracked(&owner, "a", log);
        new Tracked(&owner, "b", log);
        EXPECT_EQ(owner.ComponentCount(), 2);
        EXPECT_EQ(owner.FindComponent("a")->Name(), "a");
        EXPECT_EQ(owner.FindComponent("zz"), nullptr);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"owner", "b", "a"}));
}

TEST(ComponentTest, ComponentDeletedEarlyLeavesItsOwnerAndIsNotDestroyedTwice) {
    std::vector<std::string> log;
    {
        Tracked owner(nullptr, "owner", log);
        auto* child = new Tracked(&owner, "child", log);
        new Tracked(child, "grandchild", log);
        delete child;
        EXPECT_EQ(owner.ComponentCount(), 0);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"child", "grandchild", "owner"}));
}
