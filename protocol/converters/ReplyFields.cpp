#include "ReplyFields.h"

#include "CommandClass.h"
#include "MessageGrammar.h"
#include "ReplyReader.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <ctime>

namespace {

QString minuteText(const ReplyReader &reader, int first)
{
    return QString("%1-%2-%3 %4:%5")
        .arg(reader.number(first), 4, 10, QChar('0'))
        .arg(reader.number(first + 1), 2, 10, QChar('0'))
        .arg(reader.number(first + 2), 2, 10, QChar('0'))
        .arg(reader.number(first + 3), 2, 10, QChar('0'))
        .arg(reader.number(first + 4), 2, 10, QChar('0'));
}

QDateTime minuteDateTime(const ReplyReader &reader, int first)
{
    return QDateTime::fromString(minuteText(reader, first), "yyyy-MM-dd hh:mm");
}

QString compactDate(const QString &text, const QString &otherwise)
{
    const QDate date = QDate::fromString(text, "yyyyMMdd");
    return date.isValid() ? date.toString("yyyy-MM-dd") : otherwise;
}

// Whether text is "yyyy-MM-dd hh:mm:ss.zzz" with a year Qt reads as written.
bool plainTimeText(const char *text)
{
    static const char form[] = "dddd-dd-dd dd:dd:dd.ddd";
    for (size_t i = 0; i < sizeof form - 1; ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (form[i] == 'd' ? !digit : text[i] != form[i])
            return false;
    }
    return text[sizeof form - 1] == '\0' && text[0] != '0';
}

// "yyyy-MM-dd hh:mm:ss" of the local time of ms, as the grammar writes it,
// for years 1000 to 9999; false for any other year.
bool plainLocalText(qint64 ms, QString *text)
{
    // Floor division, as the grammar's writer does it.
    qint64 seconds = ms / 1000;
    if (ms % 1000 < 0)
        --seconds;
    const time_t secs = time_t(seconds);
    struct tm t;
    if (!localtime_r(&secs, &t) || t.tm_year + 1900 < 1000 || t.tm_year + 1900 > 9999)
        return false;
    QChar written[19];
    const auto put = [&written](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            written[at + i] = QChar(ushort('0' + value % 10));
    };
    put(0, t.tm_year + 1900, 4);
    written[4] = written[7] = QChar(ushort('-'));
    put(5, t.tm_mon + 1, 2);
    put(8, t.tm_mday, 2);
    written[10] = QChar(ushort(' '));
    put(11, t.tm_hour, 2);
    written[13] = written[16] = QChar(ushort(':'));
    put(14, t.tm_min, 2);
    put(17, t.tm_sec, 2);
    *text = QString(written, 19);
    return true;
}

// The time as the grammar writes it (local time), to the second.
QString timeText(qint64 ms)
{
    // snprintf for every record of a long page costs more than the rest of
    // the record's conversion.
    QString plain;
    if (plainLocalText(ms, &plain))
        return plain;
    char written[64] = {};
    char *out = written;
    PutTime(ms, &out);
    // localtime_r wrote a valid local time: reading it back into a QDateTime
    // and writing it again only drops the milliseconds, and costs a zone
    // look-up for every record of a long page.
    if (plainTimeText(written))
        return QString::fromLatin1(written, 19);
    const QDateTime local =
        QDateTime::fromString(QString::fromLatin1(written), "yyyy-MM-dd hh:mm:ss.zzz");
    return local.toString("yyyy-MM-dd hh:mm:ss");
}

} // namespace

ReplyField::ReplyField(const char *name, Kind kind, int width)
    : name(name), kind(kind), width(width), key(name ? QString::fromUtf8(name) : QString())
{
}

int ReplyField::valueCount() const
{
    switch (kind) {
    case MinuteDateTime:
    case MinuteText:
        return 5;
    case TextList:
        return width;
    default:
        return 1;
    }
}

int takeReplyFields(const ReplyReader &reader, const ReplyFields &fields, int first,
                    QMap<QString, QVariant> *items)
{
    int index = first;
    for (const ReplyField &field : fields) {
        switch (field.kind) {
        case ReplyField::Number:
            items->insert(field.key, QVariant(qlonglong(reader.number(index))));
            break;
        case ReplyField::Text:
            items->insert(field.key, QVariant(reader.text(index)));
            break;
        case ReplyField::Skip:
            break;
        case ReplyField::MinuteDateTime:
            items->insert(field.key, QVariant(minuteDateTime(reader, index)));
            break;
        case ReplyField::CompactDate:
            items->insert(field.key, QVariant(compactDate(reader.text(index), QString(""))));
            break;
        case ReplyField::DashedDate:
            items->insert(field.key,
                          QVariant(compactDate(reader.text(index), QString("--------"))));
            break;
        case ReplyField::MinuteText:
            items->insert(field.key, QVariant(minuteText(reader, index)));
            break;
        case ReplyField::CommaList:
            items->insert(field.key, QVariant(reader.text(index).split(',')));
            break;
        case ReplyField::Time:
            items->insert(field.key, QVariant(qlonglong(reader.time(index))));
            break;
        case ReplyField::TimeText:
            items->insert(field.key, QVariant(timeText(reader.time(index))));
            break;
        case ReplyField::Withheld:
            items->insert(field.key, QVariant(QString("")));
            break;
        case ReplyField::TextList: {
            QStringList texts;
            for (int i = 0; i < field.width; ++i)
                texts.append(reader.text(index + i));
            items->insert(field.key, QVariant(texts));
            break;
        }
        }
        index += field.valueCount();
    }
    return index;
}

QVariant makeReplyRow(const QMap<QString, QVariant> &fields)
{
    // Made inside the variant: a copy of the row would cost a Qt object more
    // for every record of a page.
    QVariant row(qMetaTypeId<CommandClass>(), nullptr);
    static_cast<CommandClass *>(row.data())->itemMap = fields;
    return row;
}
