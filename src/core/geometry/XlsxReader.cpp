// Reads the first worksheet of an Office Open XML workbook: a ZIP (libzip) of XML parts.
#include "core/geometry/CoordText.h"
#include "core/geometry/SheetCells.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <zip.h>

namespace kq {

namespace {

// A part larger than this is refused rather than unpacked (a coordinate sheet is small).
constexpr zip_uint64_t MaxPartSize = 256u * 1024u * 1024u;

struct ZipArchive
{
    zip_t* zip = nullptr;
    ~ZipArchive()
    {
        if (zip)
            zip_discard(zip);
    }
};

bool readPart(zip_t* zip, const QString& name, QByteArray* data, bool* found)
{
    *found = false;
    const zip_int64_t index = zip_name_locate(zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return true;
    *found = true;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
        || st.size > MaxPartSize)
        return false;
    zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(index), 0);
    if (!file)
        return false;
    data->resize(qsizetype(st.size));
    const zip_int64_t got = st.size ? zip_fread(file, data->data(), st.size) : 0;
    zip_fclose(file);
    return got == zip_int64_t(st.size);
}

// "xl/worksheets/sheet1.xml" from a relationship target relative to "xl/".
QString resolveTarget(const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts = QStringLiteral("xl").split(QLatin1Char('/'));
    for (const QString& p : target.split(QLatin1Char('/'))) {
        if (p == QLatin1String(".."))
            parts.removeLast();
        else if (!p.isEmpty() && p != QLatin1String("."))
            parts << p;
    }
    return parts.join(QLatin1Char('/'));
}

// The text of an <si> or <is> element (the reader stands on its start): every <t>, phonetic
// runs (<rPh>) left out. Ends on the element's end.
QString readRichText(QXmlStreamReader& xml)
{
    QString text;
    int depth = 1;
    int phonetic = 0;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("t")) {
                // readElementText stops on </t>, so the depth stays as it is.
                const QString t = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (phonetic == 0)
                    text += t;
                continue;
            }
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            --depth;
        }
    }
    return text;
}

// Column index (0-based) of a cell reference such as "AB12"; -1 when it has no letters.
int referenceColumn(QStringView ref)
{
    int col = 0;
    int letters = 0;
    for (const QChar c : ref) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            col = col * 26 + (c.unicode() - 'A' + 1);
            ++letters;
        } else {
            break;
        }
    }
    return letters ? col - 1 : -1;
}

int referenceRow(QStringView ref)
{
    int i = 0;
    while (i < ref.size() && ref.at(i).isLetter())
        ++i;
    bool ok = false;
    const int row = ref.mid(i).toInt(&ok);
    return ok ? row : -1;
}

QString numberCell(const QString& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? shortestNumberText(d) : v;
}

} // namespace

bool ReadXlsxCells(const QString& path, int maxColumns, QList<QStringList>* rows, SheetError* error)
{
    rows->clear();
    const auto refused = [&](const QString& why) {
        *error = { SheetError::Content, 0, 0, why };
        return false;
    };
    int zipError = 0;
    ZipArchive archive;
    archive.zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zipError);
    if (!archive.zip) {
        if (zipError == ZIP_ER_OPEN || zipError == ZIP_ER_READ || zipError == ZIP_ER_NOENT) {
            *error = { SheetError::Io, 0, 0, QStringLiteral("文件不能读取：%1").arg(path) };
            return false;
        }
        return refused(QStringLiteral("不是 Excel 工作簿（.xlsx），或文件已损坏"));
    }

    bool found = false;
    QByteArray workbook;
    if (!readPart(archive.zip, QStringLiteral("xl/workbook.xml"), &workbook, &found) || !found)
        return refused(QStringLiteral("不是 Excel 工作簿（.xlsx）：缺少 xl/workbook.xml"));

    // The first sheet's relationship id, then its part name.
    QString firstSheetRel;
    {
        QXmlStreamReader xml(workbook);
        while (!xml.atEnd() && firstSheetRel.isEmpty()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet")) {
                for (const QXmlStreamAttribute& a : xml.attributes()) {
                    if (a.name() == QLatin1String("id"))
                        firstSheetRel = a.value().toString();
                }
            }
        }
    }
    QString sheetPart;
    QByteArray rels;
    if (!firstSheetRel.isEmpty()
        && readPart(archive.zip, QStringLiteral("xl/_rels/workbook.xml.rels"), &rels, &found) && found) {
        QXmlStreamReader xml(rels);
        while (!xml.atEnd() && sheetPart.isEmpty()) {
            if (xml.readNext() == QXmlStreamReader::StartElement
                && xml.name() == QLatin1String("Relationship")
                && xml.attributes().value(QLatin1String("Id")) == firstSheetRel)
                sheetPart = resolveTarget(xml.attributes().value(QLatin1String("Target")).toString());
        }
    }
    if (sheetPart.isEmpty())
        sheetPart = QStringLiteral("xl/worksheets/sheet1.xml");

    QStringList shared;
    QByteArray sharedXml;
    if (!readPart(archive.zip, QStringLiteral("xl/sharedStrings.xml"), &sharedXml, &found))
        return refused(QStringLiteral("xl/sharedStrings.xml 不能读取"));
    if (found) {
        QXmlStreamReader xml(sharedXml);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
                shared << readRichText(xml);
        }
        if (xml.hasError())
            return refused(QStringLiteral("xl/sharedStrings.xml 格式不正确：%1").arg(xml.errorString()));
    }

    QByteArray sheet;
    if (!readPart(archive.zip, sheetPart, &sheet, &found) || !found)
        return refused(QStringLiteral("工作表 %1 不能读取").arg(sheetPart));

    QXmlStreamReader xml(sheet);
    int rowNumber = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            const int r = xml.attributes().value(QLatin1String("r")).toInt();
            rowNumber = r > 0 ? r : rowNumber + 1;
            while (rows->size() < rowNumber)
                rows->append(QStringList());
            continue;
        }
        if (xml.name() != QLatin1String("c") || rowNumber == 0)
            continue;
        const QXmlStreamAttributes attrs = xml.attributes();
        const QString type = attrs.value(QLatin1String("t")).toString();
        const QString ref = attrs.value(QLatin1String("r")).toString();
        QStringList& row = (*rows)[rowNumber - 1];
        int col = ref.isEmpty() ? int(row.size()) : referenceColumn(ref);
        if (!ref.isEmpty() && referenceRow(ref) != rowNumber)
            return refused(QStringLiteral("单元格 %1 不在第 %2 行").arg(ref).arg(rowNumber));
        QString value;
        QString inlineText;
        bool hasInline = false;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("v"))
                value = xml.readElementText();
            else if (xml.name() == QLatin1String("is")) {
                inlineText = readRichText(xml);
                hasInline = true;
            } else
                xml.skipCurrentElement();
        }
        if (col < 0 || col >= maxColumns)
            continue;
        QString text;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int i = value.toInt(&ok);
            if (!ok || i < 0 || i >= shared.size()) {
                *error = { SheetError::Content, rowNumber, col + 1, QStringLiteral("共享字符串索引无效") };
                return false;
            }
            text = shared.at(i);
        } else if (type == QLatin1String("inlineStr")) {
            text = hasInline ? inlineText : value;
        } else if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("d")) {
            text = value;
        } else if (type == QLatin1String("b")) {
            text = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else {
            text = value.isEmpty() ? QString() : numberCell(value);
        }
        while (row.size() <= col)
            row << QString();
        row[col] = text;
    }
    if (xml.hasError())
        return refused(QStringLiteral("工作表格式不正确：%1").arg(xml.errorString()));
    for (QStringList& row : *rows) {
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
    }
    return true;
}

} // namespace kq
