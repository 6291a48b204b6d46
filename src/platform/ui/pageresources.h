#pragma once
// What a shown page may load besides itself. Pages come from the home server and are not
// trusted: the text view would read an <img src> or a style sheet whole and with blocking
// calls, so a page naming /dev/zero, a FIFO or a file of /proc could fill the memory or hold
// the window. A page gets only its images and style sheets, and only regular files of the home
// folder (for a page of the home folder) or addresses of its own web server, each within a
// size bound; anything else is left out of the page.
//
// What a page costs is counted in what it takes, not in its file bytes: a small picture file
// can decode to hundreds of megabytes, so the pictures of a page share a budget of decoded
// bytes, counted by the depth each picture's head tells. The view is handed each picture already
// scaled to what it can show and as a pixmap, since it converts an image whole at every layout
// pass (a picture of 4000 × 4000 pixels held the window for seconds each time), and only small
// pictures are decoded on the window thread; the others are decoded on a worker thread and come
// into the page when they are ready. What the view lays out of the HTML and its style sheets is
// bounded in pagemarkup.h.
#include "common/localfile.h"
#include "platform/ui/pagemarkup.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QSize>
#include <QUrl>
#include <QVariant>

#include <optional>

namespace ui {

inline constexpr qint64 kResourceLimit = common::kPageLimit;          // one image or style sheet
inline constexpr qint64 kPageResourceBudget = 4 * kResourceLimit;     // all of one page's together
inline constexpr int kMaxPageResources = 200;                         // distinct names per page
inline constexpr qint64 kMaxImagePixels = 4096LL * 4096LL;            // a decoded image
inline constexpr qint64 kPagePictureBudget = 128LL * 1024 * 1024;      // decoded bytes of one page's pictures
// The window thread decodes a picture only when it is small, and only so much of one page's
// pictures (about 30 ms of work); a worker thread decodes the others.
inline constexpr qint64 kSmallPicturePixels = 256 * 256;
inline constexpr qint64 kWindowPicturePixels = 2 * 1024 * 1024;  // one page's, on the window thread

enum class ResourcePlace { LeftOut, HomeFile, PageServer };

// Where a resource of a page may come from. type is a QTextDocument::ResourceType; resource is
// already resolved against the page's address.
ResourcePlace PlaceOf(int type, const QUrl& page, const QUrl& resource);

// A file of a home folder (the home server's when it is a folder, and the program's own "home",
// where the help stands): a regular file once links are resolved, inside one of them, at most
// kResourceLimit bytes, opened without blocking. False for anything else.
bool ReadHomeFile(const QUrl& resource, QByteArray* bytes);

// Sets what reading one picture may allocate, for the whole process (Qt keeps one limit), to the
// most a page's budget lets one picture take. Called once, at the start of every program that
// shows pages, before any picture is read: the budget, read from each picture's head before it
// is decoded, decides what is decoded, and a reader on one thread never meets a limit another
// thread set for a smaller picture.
void SetPictureAllocationLimit();

// The bytes a picture takes once decoded, read from its head without decoding it: its pixels by
// the depth the head tells (eight bytes for a 16-bit PNG), at least four bytes a pixel, which is
// what the reader makes of the narrower ones; -1 when its format does not tell its size.
qint64 DecodedPictureBytes(const QByteArray& bytes);

// The size a picture of size is shown at in a view whose text is width wide: its own when it
// fits the width, else scaled down to the width with its shape kept. A tall picture keeps its
// height; the view scrolls.
QSize ShownPictureSize(QSize size, int width);

// A picture to decode: its file, its size, the size it is shown at, the bytes it takes decoded
// at its full size (what reading it may allocate) and whether the window thread decodes it.
struct PictureJob {
    QByteArray bytes;
    QSize size;
    QSize shownSize;
    qint64 decodedBytes = 0;
    bool onWindowThread = false;
};
// The picture decoded at its shown size, on any thread, in 32-bit pixels as the window draws
// them; a null image when it does not decode.
QImage DecodePicture(const PictureJob& job);
// What the view is handed for a decoded picture, on the window thread: a pixmap holding the
// picture's own pixels. The view turns a picture into a pixmap at every layout, which for a
// page of tall pictures held the window for a tenth of a second at each arrival; a pixmap it
// takes as it is.
QVariant ShownPicture(QImage picture);
// The same on the pages' worker thread: one for the program, so that pictures are decoded one at
// a time and a page's decoding holds at most one full-size picture in memory.
QFuture<QImage> DecodeOnWorker(const PictureJob& job);

// What one page's resources have taken: the bytes read or fetched (kPageResourceBudget), the
// bytes their pictures take decoded at full size (kPagePictureBudget), the small pictures the
// window thread decodes (kWindowPicturePixels) and the style sheets' rules and text
// (kMaxStyleRules, kMaxStyleText). A resource that passes a budget is left out and takes nothing.
class PageBudget {
public:
    // A picture's share, to be decoded at its size in a view whose text is width wide: none when
    // its head tells no size, or it passes the file or the decoded budget. A picture that then
    // fails to decode keeps its share; one decoded again at another width takes nothing more.
    std::optional<PictureJob> takePicture(const QByteArray& bytes, int width);
    // A style sheet's text within what the page's sheets have left; empty (left out) when none fits.
    QString takeStyleSheet(const QByteArray& bytes);
    // The part of a page's HTML the view lays out (PageWithinBudget); its own style sheets take
    // their share before the sheets it links.
    QString takePage(const QString& html);
    qint64 fileBytes() const { return fileBytes_; }
    qint64 decodedBytes() const { return decodedBytes_; }
    StyleShare styles() const { return styles_; }
    void reset() { *this = PageBudget(); }

private:
    qint64 fileBytes_ = 0;
    qint64 decodedBytes_ = 0;
    qint64 windowPixels_ = 0;
    StyleShare styles_;
};

// What stands in a left-out resource's place: an empty style sheet, a transparent dot for an
// image. Never a null value, which would send the document to read the file by itself.
QVariant LeftOutResource(int type);
bool IsLeftOut(const QVariant& value);

}  // namespace ui
