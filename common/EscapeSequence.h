#pragma once

#include <QObject>
#include <string>

// Quotes free text for a bus message, in the form the grammar's %s reads back.
class EscapeSequence : public QObject
{
    Q_OBJECT
public:
    explicit EscapeSequence(QObject *parent = nullptr);

    // The quoted, escaped text (up to its first NUL byte); no length limit.
    static std::string encode(std::string text);
};
