#include "ReplyFields.h"

#include "CommandClass.h"
#include "ConvertUtils.h"
#include "MessageGrammar.h"
#include "ReplyReader.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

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

// The time as the grammar writes it (local time), to the second.
QString timeText(qint64 ms)
{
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
            items->insert(field.name, QVariant(qlonglong(reader.number(index))));
            break;
        case ReplyField::Text:
            items->insert(field.name, QVariant(reader.text(index)));
            break;
        case ReplyField::Skip:
            break;
        case ReplyField::MinuteDateTime:
            items->insert(field.name, QVariant(minuteDateTime(reader, index)));
            break;
        case ReplyField::CompactDate:
            items->insert(field.name, QVariant(compactDate(reader.text(index), QString(""))));
            break;
        case ReplyField::DashedDate:
            items->insert(field.name,
                          QVariant(compactDate(reader.text(index), QString("--------"))));
            break;
        case ReplyField::MinuteText:
            items->insert(field.name, QVariant(minuteText(reader, index)));
            break;
        case ReplyField::CommaList:
            items->insert(field.name, QVariant(reader.text(index).split(',')));
            break;
        case ReplyField::Time:
            items->insert(field.name, QVariant(qlonglong(reader.time(index))));
            break;
        case ReplyField::TimeText:
            items->insert(field.name, QVariant(timeText(reader.time(index))));
            break;
        case ReplyField::Withheld:
            items->insert(field.name, QVariant(QString("")));
            break;
        case ReplyField::TextList: {
            QStringList texts;
            for (int i = 0; i < field.width; ++i)
                texts.append(reader.text(index + i));
            items->insert(field.name, QVariant(texts));
            break;
        }
        }
        index += field.valueCount();
    }
    return index;
}

QVariant makeReplyRow(const QMap<QString, QVariant> &fields)
{
    CommandClass row;
    row.itemMap = fields;
    ConvertUtils utils;
    return utils.convToVariant(row);
}
