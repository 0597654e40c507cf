/*
 * Reads and writes the text of bus messages. Dispatch tries the rows of a table in order; for each
 * candidate, Parse walks the format and calls one reader per directive, which decodes names and
 * strings into a value area supplied by the caller. The writers append at a cursor and leave it on
 * the terminating NUL, so that the next one continues there: first a header, then a command with
 * an empty list, then its parameters. No writer checks for room, so the caller's buffer must be
 * large enough for the finished text.
 */
#include "MessageGrammar.h"

#include "LocalTimeBatch.h"

#include <QDateTime>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

// Escape letters and the bytes they stand for, in both directions.
struct EscapeEntry
{
    char letter;
    char byte;
};
// Quote and backslash are absent: decoding returns unlisted characters unchanged, and PutString
// escapes those two itself. No byte here is 0, which lets EncodeEscapeSequence return 0 for "no
// escape".
constexpr EscapeEntry kEscapes[] = {
    {'a', 7}, {'b', 8}, {'e', 27}, {'f', 12}, {'n', 10}, {'r', 13}, {'t', 9}, {'v', 11}, {'z', 26},
};

bool isIdChar(int c)
{
    return IsAlNum(c) || c == '_';
}

// Fields come from outside and may be anything a long long holds: the
// arithmetic wraps modulo 2^64 (and a field keeps its low 32 bits), which is
// what the readers always produced, without signed overflow.
unsigned long long wrapped(long long value)
{
    return static_cast<unsigned long long>(value);
}

int lowInt(unsigned long long value)
{
    return static_cast<int>(static_cast<unsigned int>(value));
}

// Local time to milliseconds. Summer time is left to mktime (tm_isdst -1), so
// a text written by PutTime reads back to the same instant in every zone; an
// open LocalTimeBatch gives the same result with fewer zone look-ups.
long long localToMs(long long year, long long month, long long day, long long hour,
                    long long minute, long long second, long long millis)
{
    struct tm t;
    std::memset(&t, 0, sizeof t);
    // struct tm counts years from 1900 and months from 0, so January 2024 becomes 124 and 0.
    t.tm_year = lowInt(wrapped(year) - 1900u);
    t.tm_mon = lowInt(wrapped(month) - 1u);
    t.tm_mday = lowInt(wrapped(day));
    t.tm_hour = lowInt(wrapped(hour));
    t.tm_min = lowInt(wrapped(minute));
    t.tm_sec = lowInt(wrapped(second));
    t.tm_isdst = -1;
    const long long seconds = LocalTimeBatch::toSeconds(t);
    return static_cast<long long>(wrapped(seconds) * 1000u + wrapped(millis));
}

// The number of value directives in a format (each fills one list entry).
int countValueDirectives(const char *format)
{
    int count = 0;
    for (const char *f = format; *f; ++f) {
        if (*f != '%')
            continue;
        // Steps onto the directive letter, so the second % of "%%" is not taken for the start of
        // another directive.
        ++f;
        // Must come before strchr, which would also find the terminating NUL and count it.
        if (*f == '\0')
            break;
        // "%b" and "%%" store no value and are left out: "[%i,%i,%t,%n]:" counts 4.
        if (std::strchr("insdtf", *f))
            ++count;
    }
    return count;
}

// Whether the text starts with the format's characters up to its first
// directive.
bool literalPrefixMatches(const char *format, const char *text)
{
    // A text that ends early differs at its NUL, so the walk does not run past it.
    for (; *format != '\0' && *format != '%'; ++format, ++text) {
        if (*format != *text)
            return false;
    }
    return true;
}

void writeRaw(const char *text, char **out)
{
    const size_t len = std::strlen(text);
    // The terminator is copied too, but the cursor stops on it, so the next write replaces it.
    std::memcpy(*out, text, len + 1);
    *out += len;
}

} // namespace

// --- character classes ------------------------------------------------------

int IsSpace(int c)
{
    // Tab, line feed, carriage return and blank only; unlike the C library's isspace, vertical tab
    // and form feed do not count.
    return c == 9 || c == 10 || c == 13 || c == 32;
}

int IsDelimiter(int c)
{
    return c == '\0' || c == ',';
}

int IsNumber(int c)
{
    return c >= '0' && c <= '9';
}

int IsUpperAlphabet(int c)
{
    return c >= 'A' && c <= 'Z';
}

int IsLowerAlphabet(int c)
{
    return c >= 'a' && c <= 'z';
}

int IsAlphabet(int c)
{
    return IsUpperAlphabet(c) || IsLowerAlphabet(c);
}

int IsAlNum(int c)
{
    return IsAlphabet(c) || IsNumber(c);
}

int IsHex(int c)
{
    return IsNumber(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int ToUpper(int c)
{
    return IsLowerAlphabet(c) ? c - 'a' + 'A' : c;
}

int ToNum(int c)
{
    if (IsNumber(c))
        return c - '0';
    // Letters go on past F, up to 35 for Z; GetValue rejects those that do not fit its base.
    if (IsAlphabet(c))
        return ToUpper(c) - 'A' + 10;
    return -1;
}

int DecodeEscapeSequence(int c)
{
    for (const EscapeEntry &e : kEscapes)
        if (e.letter == c)
            return e.byte;
    return c;
}

int EncodeEscapeSequence(int c)
{
    for (const EscapeEntry &e : kEscapes)
        if (e.byte == c)
            return e.letter;
    return 0;
}

char *SkipSpace(char *text)
{
    // NUL is not a space, so the loop ends at the end of the text at the latest.
    while (IsSpace(static_cast<unsigned char>(*text)))
        ++text;
    return text;
}

// --- readers ----------------------------------------------------------------

int GetValue(char **text, char base, long long *value, long long *count)
{
    char *p = *text;
    unsigned long long acc = 0; // wraps modulo 2^64 like the wire always did
    long long digits = 0;
    for (;;) {
        // The first character that is no digit of this base ends the number without being
        // consumed. In base 16, "1f," gives 1, then 1 * 16 + 15 = 31, with the cursor left on the
        // comma.
        const int d = ToNum(static_cast<unsigned char>(*p));
        if (d < 0 || d >= base)
            break;
        acc = acc * static_cast<unsigned long long>(base) + static_cast<unsigned long long>(d);
        ++digits;
        ++p;
    }
    if (digits == 0)
        return -1;
    *value = static_cast<long long>(acc);
    // The digit count includes leading zeros, which GetFloat needs to scale a fraction.
    if (count)
        *count = digits;
    *text = p;
    return 0;
}

int GetHexValue(char **text, long long *value)
{
    char *p = *text;
    // A digit must follow the prefix. For "0x" alone this fails, and GetNumber then reads the
    // decimal 0 and stops at the x.
    if (p[0] != '0' || (p[1] != 'x' && p[1] != 'X') || !IsHex(static_cast<unsigned char>(p[2])))
        return -1;
    p += 2;
    if (GetValue(&p, 16, value, nullptr) != 0)
        return -1;
    *text = p;
    return 0;
}

int GetBinValue(char **text, long long *value)
{
    char *p = *text;
    if (p[0] != '0' || (p[1] != 'b' && p[1] != 'B') || (p[2] != '0' && p[2] != '1'))
        return -1;
    p += 2;
    if (GetValue(&p, 2, value, nullptr) != 0)
        return -1;
    *text = p;
    return 0;
}

int GetNumber(char **text, long long *value)
{
    // Spaces are skipped before the sign but not after it: " -5" is read, "- 5" is refused.
    char *p = SkipSpace(*text);
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    long long v = 0;
    // The prefixed forms must be tried first, as decimal would take the 0 of "0x1F" and stop at
    // the x. A failed attempt leaves p where it was for the next one.
    if (GetHexValue(&p, &v) != 0 && GetBinValue(&p, &v) != 0 && GetValue(&p, 10, &v, nullptr) != 0)
        return -1;
    *value = negative ? static_cast<long long>(0ULL - static_cast<unsigned long long>(v)) : v;
    *text = p;
    return 0;
}

int GetTime(char **text, long long *value)
{
    // Seven values and the PARAM_END entry that Parse adds. The last field is a plain count of
    // milliseconds, so ".5" means 5 ms, not half a second.
    parameter v[8];
    char *p = *text;
    if (Parse(&p, "%n-%n-%n %n:%n:%n.%n", v, nullptr) != 0)
        return -1;
    *value = localToMs(v[0].value.number, v[1].value.number, v[2].value.number, v[3].value.number,
                       v[4].value.number, v[5].value.number, v[6].value.number);
    *text = p;
    return 0;
}

int GetDate(char **text, long long *value)
{
    // Three values and the end entry; the result is local midnight of that day.
    parameter v[4];
    char *p = *text;
    if (Parse(&p, "%n-%n-%n", v, nullptr) != 0)
        return -1;
    *value = localToMs(v[0].value.number, v[1].value.number, v[2].value.number, 0, 0, 0, 0);
    *text = p;
    return 0;
}

int GetFloat(char **text, double *value)
{
    char *p = SkipSpace(*text);
    // The sign is kept apart because an integer part of -0 would lose it. For "-0.25" the parts
    // are 0 and 25 with two digits, giving -1 * (25 / 100 + 0) = -0.25.
    double sign = 1.0;
    if (*p == '-') {
        sign = -1.0;
        ++p;
    }
    long long integerPart = 0;
    // The point is required, as is a digit after it: "3" and "3." are both refused.
    if (GetNumber(&p, &integerPart) != 0 || *p != '.')
        return -1;
    ++p;
    long long fraction = 0;
    long long digits = 0;
    if (GetValue(&p, 10, &fraction, &digits) != 0)
        return -1;
    *value = sign * (double(fraction) / std::pow(10.0, double(digits)) + double(integerPart));
    *text = p;
    return 0;
}

int GetString(char **text, char **area)
{
    // Without a value area there is nowhere to decode to, so the read fails.
    if (area == nullptr || *area == nullptr)
        return -1;
    char *p = SkipSpace(*text);
    if (*p != '"')
        return -1;
    ++p;
    char *out = *area;
    for (;;) {
        char c = *p;
        // An unterminated string fails. Bytes may already have been decoded by then, but the
        // caller's area pointer has not moved, so they are simply overwritten by the next use.
        if (c == '\0')
            return -1;
        if (c == '"')
            break;
        if (c == '\\') {
            ++p;
            if (*p == '\0')
                return -1;
            // An escaped quote or backslash decodes to itself and does not end the string, as the
            // test for the closing quote has already been passed.
            c = static_cast<char>(DecodeEscapeSequence(static_cast<unsigned char>(*p)));
        }
        *out++ = c;
        ++p;
    }
    *out++ = '\0';
    *text = p + 1;
    *area = out;
    return 0;
}

int GetID(char **text, char **area)
{
    if (area == nullptr || *area == nullptr)
        return -1;
    char *p = SkipSpace(*text);
    // The first character must be a letter; digits and underscores are accepted only after it.
    if (!IsAlphabet(static_cast<unsigned char>(*p)))
        return -1;
    char *out = *area;
    while (isIdChar(static_cast<unsigned char>(*p)))
        *out++ = *p++;
    *out++ = '\0';
    *text = p;
    *area = out;
    return 0;
}

// --- Parse and Dispatch -----------------------------------------------------

int Parse(char **text, const char *format, parameter *values, char **area)
{
    // Works on copies of both cursors, which are stored back only at the end, so a failed format
    // leaves the caller free to try another from the same place.
    char *t = SkipSpace(*text);
    char *a = area ? *area : nullptr;
    // With no area the text readers get null and fail, so such calls can use only formats without
    // %s and %i.
    char **ap = area ? &a : nullptr;
    int index = 0;

    for (const char *f = format; *f; ++f) {
        if (*f != '%') {
            // Literals must match exactly, spaces included. "(%n)" accepts "( 5)", since the
            // number reader skips spaces, but not "(5 )"; a format allows spaces there with "%b".
            if (*t != *f)
                return -1;
            ++t;
            continue;
        }
        ++f;
        parameter &entry = values[index];
        switch (*f) {
        case '%':
            if (*t != '%')
                return -1;
            ++t;
            // This continues the for loop and skips the ++index below, as no entry was filled.
            continue;
        case 'b':
            t = SkipSpace(t);
            continue;
        case 'i':
            // Taken before the call, because the reader moves a past the decoded text and its
            // terminator.
            entry.value.text = a;
            if (GetID(&t, ap) != 0)
                return -1;
            entry.type = PARAM_ID;
            break;
        case 's':
            entry.value.text = a;
            if (GetString(&t, ap) != 0)
                return -1;
            entry.type = PARAM_STRING;
            break;
        case 'n':
            if (GetNumber(&t, &entry.value.number) != 0)
                return -1;
            entry.type = PARAM_NUMBER;
            break;
        case 't':
            if (GetTime(&t, &entry.value.number) != 0)
                return -1;
            entry.type = PARAM_TIME;
            break;
        case 'd':
            if (GetDate(&t, &entry.value.number) != 0)
                return -1;
            entry.type = PARAM_DATE;
            break;
        case 'f':
            if (GetFloat(&t, &entry.value.real) != 0)
                return -1;
            entry.type = PARAM_FLOAT;
            break;
        default: // unknown directive, or '%' at the end of the format
            return -1;
        }
        ++index;
    }

    // The end mark needs an entry of its own: values must hold one more than the format's value
    // directives. Text left over after the format is no error; the moved cursor shows where it
    // begins.
    values[index].type = PARAM_END;
    values[index].value.number = 0;
    *text = t;
    if (area)
        *area = a;
    return 0;
}

int Dispatch(dispatch_table_elem *table, message_header *header, char **text, void *context)
{
    if (table == nullptr || table[0].format == nullptr || text == nullptr || *text == nullptr)
        return -1;

    // A decoded value never outgrows its text, so the text length plus one
    // terminator per value always suffices; small messages stay on the stack.
    constexpr size_t kStackArea = 65536;
    const size_t needed = std::strlen(*text) + DISPATCH_MAX_VALUES + 1;
    char stackArea[kStackArea];
    std::vector<char> heapArea;
    char *areaStart = stackArea;
    if (needed > kStackArea) {
        heapArea.resize(needed);
        areaStart = heapArea.data();
    }
    parameter values[DISPATCH_MAX_VALUES + 1];

    // Most rows differ from the message in their leading command name: those
    // are passed over on that text alone, as Parse would fail them there.
    const char *start = SkipSpace(*text);
    // The first row that parses wins. Since leftover text is accepted, a format that is the
    // beginning of another must stand after it in the table.
    for (dispatch_table_elem *row = table; row->format != nullptr; ++row) {
        // The count is checked before Parse, which writes entries without knowing how many the
        // array holds.
        if (!literalPrefixMatches(row->format, start) ||
            countValueDirectives(row->format) > DISPATCH_MAX_VALUES)
            continue;
        // Each row starts again from the beginning of the text and the area, whatever a failed row
        // before it consumed. The caller's own cursor is not moved, even on success.
        char *cursor = *text;
        char *area = areaStart;
        // A matching row without a handler ends the search with -1. The values and their texts
        // live only until this function returns, so a handler must copy what it wants to keep.
        if (Parse(&cursor, row->format, values, &area) == 0)
            return row->handler ? row->handler(header, values, context) : -1;
    }
    return -1;
}

int Dispatch(dispatch_table_elem *table, message_header *header, const std::string &message,
             void *context)
{
    // A NUL byte inside the string ends the message there, as the grammar stops at the first one.
    std::vector<char> text(message.begin(), message.end());
    text.push_back('\0');
    char *cursor = text.data();
    return Dispatch(table, header, &cursor, context);
}

// --- writers ----------------------------------------------------------------

int PutString(char *text, char **out)
{
    char *o = *out;
    *o++ = '"';
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p) {
        // Each byte can become two, so a text of n bytes needs up to 2n + 3 with the quotes and
        // the terminator.
        const int letter = EncodeEscapeSequence(*p);
        if (letter) {
            *o++ = '\\';
            *o++ = static_cast<char>(letter);
        } else if (*p == '"' || *p == '\\') {
            *o++ = '\\';
            *o++ = static_cast<char>(*p);
        } else {
            *o++ = static_cast<char>(*p);
        }
    }
    *o++ = '"';
    *o = '\0';
    *out = o;
    return 0;
}

int PutTime(long long ms, char **out)
{
    // Floor division keeps the millisecond field in 0..999 before 1970 too.
    long long seconds = ms / 1000;
    long long millis = ms % 1000;
    // For -1 the division gives 0 and -1, which becomes second -1 with 999 ms.
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    const time_t secs = static_cast<time_t>(seconds);
    struct tm t;
    localtime_r(&secs, &t);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, int(millis));
    writeRaw(buffer, out);
    return 0;
}

int PutNumber(long long value, char **out)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", value);
    writeRaw(buffer, out);
    return 0;
}

int PutID(char *id, char **out)
{
    if (id == nullptr || *id == '\0')
        return -1;
    // The whole name is checked before the first byte is written, so a refused one leaves the
    // output untouched.
    for (const char *p = id; *p; ++p)
        if (!isIdChar(static_cast<unsigned char>(*p)))
            return -1;
    writeRaw(id, out);
    return 0;
}

long long GetNowTime()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// --- helpers for replies, lists and headers ----------------------------------

int ParseResult(char **text, int *result)
{
    parameter v[2];
    char *p = SkipSpace(*text);
    if (Parse(&p, "(%n)", v, nullptr) != 0)
        return -1;
    *result = static_cast<int>(v[0].value.number);
    *text = p;
    return 0;
}

int ParseListSample(char **text, list_sample *sample, char **area)
{
    parameter v[3];
    char *p = SkipSpace(*text);
    if (Parse(&p, "(%n,%d)", v, area) != 0)
        return -1;
    // Only the low 32 bits count, read as signed: 4294967295 becomes -1.
    sample->number = static_cast<long long>(static_cast<int32_t>(v[0].value.number));
    sample->date = v[1].value.number;
    *text = p;
    return 0;
}

int ParseRespList(char **text, list_sample *samples, int count, char **area)
{
    char *p = *text;
    int read = 0;
    // Stops at the first sample that does not parse, or when the array is full. Samples may be
    // separated by spaces but not by commas. The result is the number read, and the caller's
    // cursor stays at the start of the list.
    while (read < count && ParseListSample(&p, &samples[read], area) == 0)
        ++read;
    return read;
}

int ParseMessageHeader(char **text, message_header *header, char **area)
{
    parameter v[5];
    char *p = SkipSpace(*text);
    char *a = area ? *area : nullptr;
    if (Parse(&p, "[%i,%i,%t,%n]:", v, area ? &a : nullptr) != 0)
        return -1;
    // Both names point into the value area, which must outlive the header.
    header->sender = v[0].value.text;
    header->receiver = v[1].value.text;
    header->time = v[2].value.number;
    header->number = static_cast<long long>(static_cast<int32_t>(v[3].value.number));
    *text = p;
    if (area)
        *area = a;
    return 0;
}

int CreateHeader(char *sender, char *receiver, long long time, long number, message_header *header)
{
    // Only the pointers are stored, so the names must outlive the header; they are not checked
    // until SetHeader writes them.
    header->sender = sender;
    header->receiver = receiver;
    header->time = time;
    header->number = number;
    return 0;
}

int CreateReplyHeader(message_header *request, message_header *reply)
{
    *reply = *request;
    // The names are swapped by reading them from request, so reply must be a different object.
    // Time and number stay those of the request.
    reply->sender = request->receiver;
    reply->receiver = request->sender;
    return 0;
}

int SetHeader(message_header *header, char **out)
{
    char *o = *out;
    *o++ = '[';
    // A name that PutID refuses fails the header. The caller's cursor then stays put, though bytes
    // behind it have been overwritten.
    if (PutID(header->sender, &o) != 0)
        return -1;
    *o++ = ',';
    if (PutID(header->receiver, &o) != 0)
        return -1;
    *o++ = ',';
    PutTime(header->time, &o);
    *o++ = ',';
    PutNumber(header->number, &o);
    writeRaw("]:", &o);
    *out = o;
    return 0;
}

int SetCommand(char *name, char **out)
{
    char *o = *out;
    writeRaw(name, &o);
    // The empty list leaves the cursor just behind a ")", which is where SetParamDelimiter expects
    // it.
    writeRaw("()", &o);
    *out = o;
    return 0;
}

int SetParamDelimiter(char **out)
{
    char *o = *out;
    // The cursor must stand at the end of a text that closes with ")". The characters before it
    // are read, so it may not be at the start of a buffer.
    if (*o != '\0' || o[-1] != ')')
        return -1;
    // A "(" here can only mean an empty list, since no written value ends in one; strings end in
    // their quote. "Set()" becomes "Set(" for a first value, and "Set(5)" becomes "Set(5," for a
    // second.
    if (o[-2] == '(') {
        --o; // "()" loses its ")": the first value follows the "("
        *o = '\0';
    } else {
        o[-1] = ',';
    }
    *out = o;
    return 0;
}

namespace {
// Opens the list for one more value, writes it and closes the list again, so after each success
// the text is a complete command that can be sent or extended: "Set()" with 5 and then 7 gives
// "Set(5)" and "Set(5,7)".
template <typename Writer> int appendParam(char **out, Writer write)
{
    char *o = *out;
    if (SetParamDelimiter(&o) != 0 || write(&o) != 0)
        return -1;
    writeRaw(")", &o);
    *out = o;
    return 0;
}
} // namespace

int SetStringParam(char *text, char **out)
{
    return appendParam(out, [text](char **o) { return PutString(text, o); });
}

int SetTimeParam(long long ms, char **out)
{
    return appendParam(out, [ms](char **o) { return PutTime(ms, o); });
}

int SetNumberParam(long long value, char **out)
{
    return appendParam(out, [value](char **o) { return PutNumber(value, o); });
}

int SetIDParam(char *id, char **out)
{
    // Unlike the string, time and number writers, this one can refuse its value: an empty name, or
    // one with a character other than letters, digits and underscore, makes the call fail.
    return appendParam(out, [id](char **o) { return PutID(id, o); });
}
