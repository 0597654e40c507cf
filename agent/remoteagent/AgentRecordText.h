#pragma once

#include <QByteArray>
#include <QString>

// Quoted form of a free text inside a record text, as the grammar's %s reads
// it back: a '"' or '\' in a name can no longer end the string early.
QByteArray quotedRecordText(const QString &text);
QByteArray quotedRecordText(const QByteArray &utf8);
