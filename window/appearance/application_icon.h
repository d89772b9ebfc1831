#pragma once

#include <QIcon>

namespace kestrix {

// The window's icon: a picture rendered from its SVG for every size that a
// screen scaled up to 2 asks for, so that no size is a bitmap scaled up.
QIcon applicationIcon();

} // namespace kestrix
