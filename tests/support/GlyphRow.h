#pragma once

#include "strip/ODrawPanel.h"

#include <gtest/gtest.h>
#include <vector>

// Whether the glyph boxes tile one row along the top edge from the left: each starts where the
// one before it ends. Names the first box that does not.
::testing::AssertionResult TilesOneRow(const std::vector<ODrawPanel::Item>& glyphs);

// Whether every glyph box is as tall as the first, as in a row of one font's cells.
::testing::AssertionResult AllAsTallAsTheFirst(const std::vector<ODrawPanel::Item>& glyphs);

// Where the row ends: the right edge of its last box, 0 for no box.
int RowEnd(const std::vector<ODrawPanel::Item>& glyphs);
