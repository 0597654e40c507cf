#pragma once

#include "MessageGrammar.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

// Reads one reply text step by step with the message grammar. Each step
// (read) is one Parse of a format at the read position: on success the
// position moves behind the matched text and the step's values can be
// taken; on failure the position stays, so another format can be tried at
// the same place, and no value of the failed step is available.
//
// The text work area is sized from the reply (a decoded text never outgrows
// its quoted form), so no reply, however long its texts, can overrun it. The
// reply is copied once; a NUL byte inside it ends what Parse sees, but not
// the text: atEnd() is true only behind the reply's last byte.
class ReplyReader
{
public:
    explicit ReplyReader(const std::string &reply);

    // One reading step. True when the whole format matched.
    bool read(const std::string &format);
    // True when no byte of the reply is left.
    bool atEnd() const;
    // The bytes of the reply behind the read position.
    std::string rest() const;

    // The values of the last successful step, by conversion index. A value
    // of another type, or an index out of range, gives 0 or the empty text.
    int count() const { return m_count; }
    qint64 number(int index) const;    // %n
    qint64 time(int index) const;      // %t, ms since the epoch
    QByteArray bytes(int index) const; // %s, %i: the decoded bytes
    QString text(int index) const;     // %s, %i: the bytes as UTF-8

private:
    const parameter *value(int index, int type) const;

    std::vector<char> m_reply; // the reply and a terminating NUL
    size_t m_position = 0;
    std::vector<char> m_area;
    std::vector<parameter> m_values;
    int m_count = 0;
};
