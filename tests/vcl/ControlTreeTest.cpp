/*
 * Builds a small tree of named controls under one form and checks the path ForEachControl takes
 * through it. The callback collects names in the order it is called, and comparing the whole list
 * catches a wrong order, a missed control and a double visit alike.
 */
#include "vcl/controls/TWinControl.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// A new control placed in `parent`, destroyed with it.
template <class Control>
Control* Child(TWinControl& parent, const std::string& name) {
    auto* control = new Control(nullptr);
    control->SetName(name);
    control->SetParent(&parent);
    return control;
}

} // namespace

TEST(ControlTreeTest, ForEachControlVisitsEveryControlBelowDepthFirstInTheChildrensOrder) {
    TWinControl form(nullptr);
    auto* panel = Child<TWinControl>(form, "Panel");
    Child<TControl>(*panel, "InPanel");
    // The inner call finishes first, so InnerPanel already sits in panel, behind InPanel, when
    // Deepest is put into it.
    Child<TControl>(*Child<TWinControl>(*panel, "InnerPanel"), "Deepest");
    Child<TControl>(form, "AfterPanel");
    Child<TWinControl>(form, "EmptyPanel");

    std::vector<std::string> visited;
    form.ForEachControl([&](TControl& control) { visited.push_back(control.Name()); });
    EXPECT_EQ(visited, (std::vector<std::string>{"Panel", "InPanel", "InnerPanel", "Deepest",
                                                 "AfterPanel", "EmptyPanel"}))
        << "the control itself is not among them";
}
