/*
 * Quotes text through EscapeSequence::encode; the QString form first converts to UTF-8.
 */
#include "AgentRecordText.h"

#include "EscapeSequence.h"

QByteArray quotedRecordText(const QByteArray &utf8)
{
    return QByteArray::fromStdString(EscapeSequence::encode(utf8.toStdString()));
}

QByteArray quotedRecordText(const QString &text)
{
    return quotedRecordText(text.toUtf8());
}
