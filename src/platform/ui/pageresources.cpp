#include "platform/ui/pageresources.h"

#include "common/paths.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QPromise>
#include <QStringList>
#include <QTextDocument>
#include <QThreadPool>

#include <algorithm>
#include <memory>
#include <optional>

namespace ui {
namespace {

const QString kLeftOutKey = QStringLiteral("sifmora-left-out");

bool IsWeb(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// The home folders with their links resolved; a folder that does not exist has none.
QStringList HomeFolders() {
    QStringList folders;
    const QUrl home(common::HomeUrl());
    for (const QString& folder : {home.isLocalFile() ? home.toLocalFile() : QString(),
                                  common::ProgramFile(QStringLiteral("home"))}) {
        const QString canonical = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
        if (!canonical.isEmpty() && !folders.contains(canonical)) folders << canonical;
    }
    return folders;
}

constexpr qint64 kMegabyte = 1024 * 1024;

// A picture's size and the form of its pixels as its head tells them, without decoding it.
struct PictureHead {
    QSize size;  // invalid when the head tells none
    QImage::Format format = QImage::Format_Invalid;

    qint64 pixels() const { return size.isValid() ? qint64(size.width()) * size.height() : -1; }
    // Four bytes a pixel at least: the reader makes 32-bit pixels of GIF's and of the narrower
    // ones it is asked to scale.
    qint64 decodedBytes() const {
        const qint64 bytesPerPixel = std::max(4, int(QImage::toPixelFormat(format).bitsPerPixel()) / 8);
        return size.isValid() ? pixels() * bytesPerPixel : -1;
    }
};

// The formats whose head tells the size their reader allocates (an icon's, once its first
// picture is looked into). A picture of any other format tells no size and is left out: what it
// may allocate is bounded only by the process's limit, far above one picture's share.
bool HeadTellsTheSize(const QByteArray& format) {
    static const QList<QByteArray> formats = {"png", "jpeg", "gif", "bmp", "pbm", "pgm", "ppm", "xbm", "xpm", "ico", "cur"};
    return formats.contains(format);
}

PictureHead ReadHead(const QByteArray& bytes);

// An icon's (or cursor's) first picture, which its reader decodes, stored as a PNG: the size the
// icon's directory tells is not that PNG's, which the reader decodes at its own size (a 16 × 16
// icon held a picture of 3,000 × 3,000 pixels). The other pictures an icon holds are no larger
// than 256 × 256 by their reader's own bound.
std::optional<PictureHead> IconPngHead(const QByteArray& bytes) {
    constexpr int kFirstEntry = 6;
    if (bytes.size() < kFirstEntry + 16) return std::nullopt;
    auto number = [&bytes](int at) {
        return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8 | quint32(quint8(bytes[at + 2])) << 16 |
               quint32(quint8(bytes[at + 3])) << 24;
    };
    const quint32 length = number(kFirstEntry + 8);
    const quint32 offset = number(kFirstEntry + 12);
    static const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);
    if (offset >= quint32(bytes.size()) || bytes.mid(offset, kPngSignature.size()) != kPngSignature) return std::nullopt;
    return ReadHead(bytes.mid(offset, std::min<qint64>(length, bytes.size() - qint64(offset))));
}

PictureHead ReadHead(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (!HeadTellsTheSize(format)) return {};
    if (format == "ico" || format == "cur") {
        if (const std::optional<PictureHead> png = IconPngHead(bytes)) return *png;
    }
    PictureHead head;
    head.size = reader.size();
    head.format = reader.imageFormat();
    return head;
}

}  // namespace

ResourcePlace PlaceOf(int type, const QUrl& page, const QUrl& resource) {
    if (type != QTextDocument::ImageResource && type != QTextDocument::StyleSheetResource)
        return ResourcePlace::LeftOut;
    if (page.isLocalFile() && resource.isLocalFile()) return ResourcePlace::HomeFile;
    // The page's own server: the same scheme, host and port.
    if (IsWeb(page) && IsWeb(resource) && resource.scheme() == page.scheme() && !page.host().isEmpty()
        && resource.host().compare(page.host(), Qt::CaseInsensitive) == 0
        && resource.port(page.scheme() == QLatin1String("https") ? 443 : 80)
               == page.port(page.scheme() == QLatin1String("https") ? 443 : 80))
        return ResourcePlace::PageServer;
    return ResourcePlace::LeftOut;
}

bool ReadHomeFile(const QUrl& resource, QByteArray* bytes) {
    // Links resolved first, so a link inside the folder to a file outside it stays outside;
    // only stat() is called on the way, which no FIFO or device answers by blocking.
    const QString path = QFileInfo(resource.toLocalFile()).canonicalFilePath();
    if (path.isEmpty()) return false;
    bool inside = false;
    for (const QString& folder : HomeFolders())
        inside = inside || path.startsWith(folder + QLatin1Char('/'));
    // A regular file only, opened without blocking and checked again once open, read to the bound.
    return inside && common::ReadRegularFile(path, kResourceLimit, bytes);
}

void SetPictureAllocationLimit() { QImageReader::setAllocationLimit(int(kPagePictureBudget / kMegabyte)); }

qint64 DecodedPictureBytes(const QByteArray& bytes) { return ReadHead(bytes).decodedBytes(); }

QSize ShownPictureSize(QSize size, int width) {
    width = std::max(1, width);
    if (size.width() <= width) return size;
    return QSize(width, int(std::max<qint64>(1, (qint64(size.height()) * width + size.width() / 2) / size.width())));
}

QImage DecodePicture(const PictureJob& job) {
    QBuffer buffer;
    buffer.setData(job.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Read at the size it is shown at: some formats decode at that size at once. What it may
    // allocate was decided by its share of the budget (the one limit of the process is set at
    // the start, never here: another thread may be reading a larger picture).
    reader.setScaledSize(job.shownSize);
    QImage image = reader.read();
    if (image.isNull()) return {};
    if (image.size() != job.shownSize) image = image.scaled(job.shownSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The window draws 32-bit premultiplied pixels: converted here, so that the window thread
    // takes the picture as it is.
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image;
}

QVariant ShownPicture(QImage picture) { return QPixmap::fromImage(std::move(picture), Qt::NoOpaqueDetection); }

QFuture<QImage> DecodeOnWorker(const PictureJob& job) {
    // The pool belongs to the application, so that it ends, waiting for the one decoding under
    // way, while the image readers are still there.
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
    }
    auto promise = std::make_shared<QPromise<QImage>>();
    QFuture<QImage> future = promise->future();
    promise->start();
    pool->start([promise, job] {
        // A page that is gone has cancelled its pictures.
        if (!promise->isCanceled()) promise->addResult(DecodePicture(job));
        promise->finish();
    });
    return future;
}

std::optional<PictureJob> PageBudget::takePicture(const QByteArray& bytes, int width) {
    if (fileBytes_ + bytes.size() > kPageResourceBudget) return std::nullopt;
    // A small file can announce a huge picture: its size is read from the head before decoding.
    const PictureHead head = ReadHead(bytes);
    const qint64 pixels = head.pixels();
    const qint64 decoded = head.decodedBytes();
    if (pixels <= 0 || pixels > kMaxImagePixels || decoded > kPagePictureBudget - decodedBytes_) return std::nullopt;
    const bool onWindowThread = pixels <= kSmallPicturePixels && windowPixels_ + pixels <= kWindowPicturePixels;
    fileBytes_ += bytes.size();
    decodedBytes_ += decoded;
    if (onWindowThread) windowPixels_ += pixels;
    return PictureJob{bytes, head.size, ShownPictureSize(head.size, width), decoded, onWindowThread};
}

QString PageBudget::takeStyleSheet(const QByteArray& bytes) {
    if (fileBytes_ + bytes.size() > kPageResourceBudget) return {};
    fileBytes_ += bytes.size();
    // Only so much of a sheet is read: a long one is decoded only that far (a character takes
    // at most three bytes).
    return StyleSheetWithinBudget(QString::fromUtf8(bytes.left(3 * kMaxStyleSource)), &styles_);
}

QString PageBudget::takePage(const QString& html) { return PageWithinBudget(html, &styles_); }

QVariant LeftOutResource(int type) {
    if (type == QTextDocument::ImageResource) {
        QImage dot(1, 1, QImage::Format_ARGB32);
        dot.fill(Qt::transparent);
        dot.setText(kLeftOutKey, QStringLiteral("1"));
        return dot;
    }
    if (type == QTextDocument::StyleSheetResource) return QString(QLatin1String(""));
    return QByteArray("");
}

bool IsLeftOut(const QVariant& value) {
    if (value.userType() == QMetaType::QImage) return !value.value<QImage>().text(kLeftOutKey).isEmpty();
    if (value.userType() == QMetaType::QString) return value.toString().isEmpty();
    return value.userType() == QMetaType::QByteArray && value.toByteArray().isEmpty();
}

}  // namespace ui
