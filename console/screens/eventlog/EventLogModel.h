#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

class DataClassController;

// One event log row: the record's time and its translated message.
struct EventLogData
{
    QString date;
    QString content;
};

// The event log records of the last page fetched, in the agent's order
// ("eventLogmodel" in QML). Rows change only in updateData() and deleteData().
class EventLogModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        DateRole = Qt::UserRole + 1,
        ContentRole
    };

    explicit EventLogModel(DataClassController *dataClasses, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void updateData();
    Q_INVOKABLE void deleteData();
    // The search the last period request opened, read from the table now:
    // 0 when that request produced none. The context properties keep the
    // value of the last screen change, which a failed request does not make.
    Q_INVOKABLE int searchHandle() const;
    // The number of records of that search.
    Q_INVOKABLE int searchTotal() const;

    static QString messageText(int eventId, const QString &detail);

private:
    void load();
    QVariant beginItem(const char *name) const;

    QList<EventLogData> m_rows;
    DataClassController *m_dataClasses;
};
