#pragma once

#include <QImage>

// The share of pixels of two pictures of the same size that are the same; 0
// for pictures of different sizes.
inline double sameShare(const QImage &a, const QImage &b)
{
    if (a.isNull() || a.size() != b.size())
        return 0;
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    qint64 same = 0;
    for (int y = 0; y < left.height(); ++y) {
        const QRgb *l = reinterpret_cast<const QRgb *>(left.constScanLine(y));
        const QRgb *r = reinterpret_cast<const QRgb *>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x)
            same += l[x] == r[x];
    }
    return double(same) / (qint64(left.width()) * left.height());
}
