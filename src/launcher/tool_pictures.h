#pragma once
// The three 50 x 50 pictures beside the tool buttons, drawn by the program itself.
#include <QPixmap>

namespace kx {

enum class ToolPicture { TeamViewer = 0, AnyDesk = 1, AweRay = 2 };

QPixmap DrawToolPicture(ToolPicture which);

} // namespace kx
