#include "platform/ui/pageresources.h"

#include "common/paths.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QPromise>
#include <QStringList>
#include <QTextDocument>
#include <QThreadPool>

#include <algorithm>
#include <memory>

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

// What a picture of this size takes decoded (four bytes a pixel); -1 for no size.
qint64 DecodedBytes(QSize size) { return size.isValid() ? qint64(size.width()) * size.height() * 4 : -1; }

// A picture's size as its head tells it, without decoding it; invalid when it tells none.
QSize PictureSize(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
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

qint64 DecodedPictureBytes(const QByteArray& bytes) { return DecodedBytes(PictureSize(bytes)); }

QSize ShownPictureSize(QSize size, QSize room) {
    room = room.expandedTo(QSize(1, 1));
    if (size.width() <= room.width() && size.height() <= room.height()) return size;
    return size.scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

QImage DecodePicture(const PictureJob& job) {
    QBuffer buffer;
    buffer.setData(job.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Held to the size its head told (in whole megabytes, at least one: Qt takes 0 for no limit),
    // and read at the size it is shown at: some formats decode at that size at once.
    constexpr qint64 kMegabyte = 1024 * 1024;
    reader.setAllocationLimit(int(std::max<qint64>(1, (job.decodedBytes + kMegabyte - 1) / kMegabyte)));
    reader.setScaledSize(job.shownSize);
    QImage image = reader.read();
    if (image.isNull()) return {};
    if (image.size() != job.shownSize) image = image.scaled(job.shownSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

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

std::optional<PictureJob> PageBudget::takePicture(const QByteArray& bytes, QSize room) {
    if (fileBytes_ + bytes.size() > kPageResourceBudget) return std::nullopt;
    // A small file can announce a huge picture: its size is read from the head before decoding.
    const QSize size = PictureSize(bytes);
    const qint64 decoded = DecodedBytes(size);
    if (decoded <= 0 || decoded > std::min(kMaxImagePixels * 4, kPagePictureBudget - decodedBytes_)) return std::nullopt;
    const qint64 pixels = decoded / 4;
    const bool onWindowThread = pixels <= kSmallPicturePixels && windowPixels_ + pixels <= kWindowPicturePixels;
    fileBytes_ += bytes.size();
    decodedBytes_ += decoded;
    if (onWindowThread) windowPixels_ += pixels;
    return PictureJob{bytes, ShownPictureSize(size, room), decoded, onWindowThread};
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
