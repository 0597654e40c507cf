#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class CommandClass;

// The log screens' search commands as a chart action borrows them: their
// arguments and items are copied when borrowed and put back when the
// borrow ends, on every way out, so the screen keeps its own search (handle,
// period, total, statistics). Lists are never put back: the charts read the
// records they fetched from there.
class BorrowedSearch
{
public:
    BorrowedSearch() = default;
    ~BorrowedSearch();
    BorrowedSearch(const BorrowedSearch &) = delete;
    BorrowedSearch &operator=(const BorrowedSearch &) = delete;

    // Null commands are skipped.
    void borrow(CommandClass *command);

private:
    struct Saved
    {
        CommandClass *command;
        QVariant argument1;
        QVariant argument2;
        QVariant argument3;
        QMap<QString, QVariant> items;
    };
    QList<Saved> m_saved;
};
