#include "gifpicture.h"

#include <QtGlobal>

namespace testsupport {
namespace {

void Put16(QByteArray& out, int value) {
    out += char(value & 0xff);
    out += char((value >> 8) & 0xff);
}

// Data in sub-blocks of at most 255 bytes, closed by an empty one.
void PutBlocks(QByteArray& out, const QByteArray& data) {
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out += char(block.size());
        out += block;
    }
    out += char(0);
}

// Every pixel as a literal code of 9 bits, and a clear code before the table would need a tenth:
// valid LZW that any reader takes, without compressing.
QByteArray LiteralCodes(int width, int height) {
    constexpr int kClear = 256;
    constexpr int kEnd = 257;
    constexpr int kCodesPerClear = 250;
    QByteArray bytes;
    quint32 bits = 0;
    int count = 0;
    auto put = [&](int code) {
        bits |= quint32(code) << count;
        for (count += 9; count >= 8; count -= 8) {
            bytes += char(bits & 0xff);
            bits >>= 8;
        }
    };
    const qint64 pixels = qint64(width) * height;
    for (qint64 i = 0; i < pixels; ++i) {
        if (i % kCodesPerClear == 0) put(kClear);
        put(int((i % width) / 8 % 256));
    }
    put(kEnd);
    if (count > 0) bytes += char(bits & 0xff);
    return bytes;
}

}  // namespace

QByteArray GifPicture(int width, int height, int commentBytes) {
    QByteArray out("GIF89a");
    Put16(out, width);
    Put16(out, height);
    out += char(0xf7);  // a global palette of 256 colours
    out += char(0);
    out += char(0);
    for (int i = 0; i < 256; ++i) {
        out += char(i);
        out += char(255 - i);
        out += char(i * 7);
    }
    if (commentBytes > 0) {
        out += char(0x21);
        out += char(0xfe);
        PutBlocks(out, QByteArray(commentBytes, 'c'));
    }
    out += char(0x2c);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, width);
    Put16(out, height);
    out += char(0);
    out += char(8);  // the codes' least size
    PutBlocks(out, LiteralCodes(width, height));
    out += char(0x3b);
    return out;
}

}  // namespace testsupport
