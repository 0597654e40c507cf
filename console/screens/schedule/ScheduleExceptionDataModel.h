#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QStringList>
#include <QVariant>

class DataClassController;

// The exception dates of the schedule being edited, one row per date, kept
// in the order given; turned back into the agent's comma-separated text.
class ScheduleExceptionDataModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles
    {
        ExceptionDateRole = 0,
    };

    // The agent keeps at most this many dates per schedule.
    static constexpr int kMaxExceptionDates = 30;

    explicit ScheduleExceptionDataModel(DataClassController *dataClasses,
                                        QObject *parent = nullptr);

    Q_INVOKABLE void inputStringData(const QVariant &exceptionDays);
    Q_INVOKABLE QVariant outputStringData() const;
    Q_INVOKABLE void removeData(int row);
    Q_INVOKABLE void addData(const QString &date);
    Q_INVOKABLE void modefyData(int row, const QString &date);
    Q_INVOKABLE bool hasEntryDate(const QString &date) const;
    Q_INVOKABLE bool isFilledEntry() const;
    Q_INVOKABLE QVariant get(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    static bool isCalendarDate(const QString &date);
    void announceAllChanged();

    QStringList m_dates;
};
