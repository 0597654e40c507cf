/*
 * Copies commands when they are borrowed and writes the copies back on destruction, so each
 * borrowed command must outlive this object.
 */
#include "logchart/BorrowedSearch.h"

#include "CommandClass.h"

BorrowedSearch::~BorrowedSearch()
{
    for (const Saved &saved : qAsConst(m_saved)) {
        saved.command->argument1 = saved.argument1;
        saved.command->argument2 = saved.argument2;
        saved.command->argument3 = saved.argument3;
        saved.command->itemMap = saved.items;
    }
}

// Call this before changing the command, since the copy taken here is what comes back.
void BorrowedSearch::borrow(CommandClass *command)
{
    if (command)
        m_saved.append({command, command->argument1, command->argument2, command->argument3,
                        command->itemMap});
}
