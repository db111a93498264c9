#pragma once

// Small scan files made in the test whose headers claim more than their data holds: huge
// pixel sizes, pages whose data is cut off, PDF pages of enormous paper size.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QSize>
#include <QtEndian>

namespace kq::test {

struct TiffPage
{
    QSize size; // as the header claims it
    quint8 grey = 0x80; // value of every pixel
    bool cutOff = false; // the page's pixel data is missing from the file
};

// An uncompressed 8-bit grey TIFF (little-endian), one directory per page. A page's pixel data
// is written only when the page is small and not cut off; the file ends after the last one.
inline QByteArray tiffFile(const QList<TiffPage>& pages)
{
    constexpr int entries = 9;
    constexpr int ifdBytes = 2 + entries * 12 + 4;
    QByteArray out("II*\0", 4);
    const auto u16 = [&out](quint16 v) {
        const quint16 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&le), 2);
    };
    const auto u32 = [&out](quint32 v) {
        const quint32 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char*>(&le), 4);
    };
    u32(8);
    // Directories first, then the pixel data of each page in order.
    quint32 dataAt = 8 + quint32(pages.size()) * ifdBytes;
    for (int i = 0; i < pages.size(); ++i) {
        const TiffPage& p = pages.at(i);
        // Wraps for the huge claims, whose pages have no data anyway.
        const quint32 bytes = quint32(p.size.width()) * quint32(p.size.height());
        const auto entry = [&](quint16 tag, quint16 type, quint32 value) {
            u16(tag);
            u16(type);
            u32(1);
            if (type == 3) {
                u16(quint16(value));
                u16(0);
            } else {
                u32(value);
            }
        };
        u16(entries);
        entry(256, 4, quint32(p.size.width()));
        entry(257, 4, quint32(p.size.height()));
        entry(258, 3, 8);
        entry(259, 3, 1);
        entry(262, 3, 1);
        entry(273, 4, dataAt);
        entry(277, 3, 1);
        entry(278, 4, quint32(p.size.height()));
        entry(279, 4, bytes);
        u32(i + 1 < pages.size() ? 8 + quint32(i + 1) * ifdBytes : 0);
        if (!p.cutOff && bytes <= 1024 * 1024)
            dataAt += bytes;
    }
    for (const TiffPage& p : pages) {
        const qint64 bytes = qint64(p.size.width()) * p.size.height();
        if (!p.cutOff && bytes <= 1024 * 1024)
            out.append(QByteArray(bytes, char(p.grey)));
    }
    return out;
}

// A small JPEG whose frame header claims `claimed` pixels.
inline QByteArray jpegClaiming(QSize claimed)
{
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::gray);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.write(small);
    // The baseline frame header: FF C0, length, precision, height, width.
    const qsizetype sof = data.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        return {};
    qToBigEndian(quint16(claimed.height()), data.data() + sof + 5);
    qToBigEndian(quint16(claimed.width()), data.data() + sof + 7);
    return data;
}

// A one-page PDF whose page measures `points` (1/72 inch) and is blank.
inline QByteArray pdfWithPage(QSizeF points)
{
    QByteArray out("%PDF-1.4\n");
    QList<qsizetype> offsets;
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        QByteArray("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ") + QByteArray::number(points.width()) + ' '
            + QByteArray::number(points.height()) + "] >>",
    };
    for (int i = 0; i < objects.size(); ++i) {
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        out += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

} // namespace kq::test
