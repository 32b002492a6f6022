// The start-up banner: the logo, the welcome line and the attribution lines.
#pragma once

#include "context.hpp"

// Draws the banner in NormalColors on a cleared screen (does not wait).
void ShowBanner(Context& context);
