#pragma once

#include "base/IconImage.h"

// The picture made `factor` times smaller in each direction: every pixel of the result is the
// average of a factor x factor block, weighted by alpha so that transparent pixels lend no
// colour. The picture's sides must be multiples of `factor`; throws std::invalid_argument
// otherwise.
base::IconImage ShrinkIcon(const base::IconImage& image, int factor);
