/*
 * Separates transport from verdict: an unanswered exchange ends early, and only an answered entry
 * has its result examined.
 */
#include "syncsetting/SyncSettingAction.h"

SyncSettingAction::SyncSettingAction(QObject *parent) : UpsScreenAction(parent) {}

bool SyncSettingAction::request(const QString &entryId)
{
    DataClass *target = entry(entryId);
    if (!target || exchange(target, Write::AfterCheck) != Outcome::Answered)
        return false;
    return reportNegativeResult(target);
}
