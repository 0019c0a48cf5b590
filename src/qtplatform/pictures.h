#pragma once

// Pictures of the program: SVG files of resources/pictures compiled into the program
// (":/pictures/<name>.svg"), or image files on disk (the user's "Logo.BMP"). A
// library brings its own SVGs with
//
//   include(${PROJECT_SOURCE_DIR}/src/qtplatform/kassiopa_dialogs.cmake)
//   kassiopa_pictures(<target> Toolbar_1 Toolbar_2 ...)
//
// which compiles resources/pictures/<name>.svg into the target.

#include <QPixmap>
#include <QRectF>
#include <QSize>

#include <string_view>

class QPainter;

namespace qtplatform {

// The compiled-in picture `name` (without ".svg") exists.
bool HasPicture(std::string_view name);
// Renders the picture `name` (compiled-in, else a file path) stretched into `target`;
// answers false when there is no such picture or it cannot be read.
bool RenderPicture(QPainter& painter, const QRectF& target, std::string_view name);
// The picture rendered at `size`; a null pixmap when there is none.
QPixmap PicturePixmap(std::string_view name, QSize size);

}  // namespace qtplatform
