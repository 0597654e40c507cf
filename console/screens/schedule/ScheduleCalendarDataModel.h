#pragma once

#include "schedule/ScheduleCalendarData.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QVariant>

class DataClassController;

// The schedule runs of the fetched month for the calendar: one row per stop
// or self test and one per start-up after a stop, earliest first.
class ScheduleCalendarDataModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles
    {
        DateRole = 0,
        OperateRole,
    };

    explicit ScheduleCalendarDataModel(DataClassController *dataClasses, QObject *parent = nullptr);

    Q_INVOKABLE void updateData();
    Q_INVOKABLE QVariantList convertDateQList() const;
    Q_INVOKABLE QVariantList convertTimeQList() const;
    Q_INVOKABLE QVariantList convertOperateQList() const;
    Q_INVOKABLE QVariant get(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void appendStoredRuns();
    void appendRow(const ScheduleCalendarData &row);

    QList<ScheduleCalendarData> m_rows;
    DataClassController *m_dataClasses;
};
