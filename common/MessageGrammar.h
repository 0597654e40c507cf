#pragma once

#include <string>

// The message grammar of the component bus: a printf-like reader (Parse),
// a dispatcher over {format, handler} tables and the writers whose output the
// reader reads back. Works on NUL-terminated byte strings; bytes at or above
// 0x80 pass through quoted strings unchanged.
//
// All text operations take the caller's cursor (char**) and move it only on
// success. Results: 0 success, -1 failure, unless stated otherwise.

enum ParameterType
{
    PARAM_END = 0,
    PARAM_STRING = 1, // %s
    PARAM_TIME = 2,   // %t
    PARAM_NUMBER = 3, // %n
    PARAM_ID = 4,     // %i
    PARAM_DATE = 5,   // %d
    PARAM_FLOAT = 6,  // %f
};

struct parameter
{
    int type;
    union {
        char *text;       // PARAM_STRING, PARAM_ID: points into the value area
        long long number; // PARAM_NUMBER, PARAM_TIME, PARAM_DATE (ms since the epoch)
        double real;      // PARAM_FLOAT
    } value;
};

struct message_header
{
    char *sender;
    char *receiver;
    long long time;
    long long number;
};

using dispatch_handler = int (*)(message_header *header, parameter *values, void *context);

struct dispatch_table_elem
{
    const char *format; // null ends the table
    dispatch_handler handler;
};

struct list_sample
{
    long long number;
    long long date;
};

// Room Dispatch gives a handler: at most this many values per format.
constexpr int DISPATCH_MAX_VALUES = 19;

int Parse(char **text, const char *format, parameter *values, char **area);
int Dispatch(dispatch_table_elem *table, message_header *header, char **text, void *context);
// The same for a whole message held in a string (the grammar needs a writable copy).
int Dispatch(dispatch_table_elem *table, message_header *header, const std::string &message,
             void *context);

char *SkipSpace(char *text);
int GetNumber(char **text, long long *value);
int GetTime(char **text, long long *value);
int GetFloat(char **text, double *value);
int GetString(char **text, char **area);
int GetID(char **text, char **area);
int GetDate(char **text, long long *value);

int PutString(char *text, char **out);
int PutTime(long long ms, char **out);
int PutNumber(long long value, char **out);
int PutID(char *id, char **out);
long long GetNowTime();

int IsSpace(int c);
int IsDelimiter(int c);
int IsNumber(int c);
int IsUpperAlphabet(int c);
int IsLowerAlphabet(int c);
int IsAlphabet(int c);
int IsAlNum(int c);
int IsHex(int c);
int ToUpper(int c);
int ToNum(int c);
int DecodeEscapeSequence(int c);
int EncodeEscapeSequence(int c);

int GetValue(char **text, char base, long long *value, long long *count);
int GetHexValue(char **text, long long *value);
int GetBinValue(char **text, long long *value);

int ParseResult(char **text, int *result);
int ParseListSample(char **text, list_sample *sample, char **area);
int ParseRespList(char **text, list_sample *samples, int count, char **area);
int ParseMessageHeader(char **text, message_header *header, char **area);
int CreateHeader(char *sender, char *receiver, long long time, long number, message_header *header);
int CreateReplyHeader(message_header *request, message_header *reply);
int SetHeader(message_header *header, char **out);
int SetCommand(char *name, char **out);
int SetParamDelimiter(char **out);
int SetStringParam(char *text, char **out);
int SetTimeParam(long long ms, char **out);
int SetNumberParam(long long value, char **out);
int SetIDParam(char *id, char **out);
