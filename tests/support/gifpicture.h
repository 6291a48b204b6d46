#pragma once
// GIF pictures for page tests, written here since Qt reads GIF but does not write it.
#include <QByteArray>

namespace testsupport {

// A GIF of width × height pixels in stripes of a 256-colour palette, its pixels written without
// compression, after a comment of commentBytes (a comment makes the reader pass over that much
// before it allocates the picture).
QByteArray GifPicture(int width, int height, int commentBytes = 0);

}  // namespace testsupport
