#pragma once

#include "ScriptSetting.h"

#include <QByteArray>
#include <QString>

// What the console's script and event-action screens can send, checked at the
// agent: a value outside it is refused when set and, for numbers, held at the
// nearest bound when read from a file.
namespace ScriptSettingChecks {

constexpr int MAX_RETRY = 9;
constexpr int MAX_CONNECTION_TIMEOUT = 120; // seconds
constexpr int MAX_SHUTDOWN_TIME = 36000;    // seconds
constexpr int MAX_TEXT_LENGTH = 255;

bool isRetry(long long value);
bool isConnectionTimeout(long long value);
bool isShutdownTime(long long value);
// Empty (a local command) or one host name or address: letters, digits and
// ".:-_%[]", never starting with "-".
bool isHostName(const QString &host);
// Empty or a plain file name of the scripts directory: no "/", not "." or
// "..", not starting with "-".
bool isScriptPath(const QString &path);
// Empty or a character set the text codecs know.
bool isCharSetName(const QString &name);
// Empty (keep the stored one) or the codec's text: base64 of whole blocks.
bool isCredential(const QByteArray &encrypted);
// Empty or distinct event ids of the event catalogue, comma-separated.
bool isEventList(const QString &list);

// The name of the first field of a setting from a console that is out of
// range; empty when every field is one the console can send.
QString refusedField(const ScriptSetting &setting);

} // namespace ScriptSettingChecks
