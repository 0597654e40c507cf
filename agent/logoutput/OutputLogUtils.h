#pragma once

#include <QObject>

#include <string>

// The translated column titles of the day files, in the translation context
// "OutputLogUtils" of the agent's catalogue. Each call translates anew, so a
// title line follows the catalogue installed when it is written; a key
// without translation stands for itself.
class OutputLogUtils : public QObject
{
    Q_OBJECT

public:
    static OutputLogUtils *instance();

    // The ten data-log titles, tab separated, as UTF-8.
    std::string getCSVDataLogTitle() const;
    // The two event-log titles, tab separated, as UTF-8.
    std::string getCSVEventLogTitle() const;

private:
    OutputLogUtils() = default;
};
