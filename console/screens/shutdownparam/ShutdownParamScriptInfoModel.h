#pragma once

#include "shutdownparam/ShutdownParamScriptInfoData.h"

#include <QAbstractListModel>
#include <QList>

class DataClassController;

// The shutdown scripts the agent runs, in its order, for the script list
// ("shutdownParamScriptInfoModel" in QML). Rows change only in updateData().
class ShutdownParamScriptInfoModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        DspIndexRole = 0, // the row number from 1
        ScriptNameRole = 1
    };

    explicit ShutdownParamScriptInfoModel(DataClassController *dataClasses,
                                          QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row as a map of role name to value; invalid outside the rows.
    Q_INVOKABLE QVariant get(int row) const;
    Q_INVOKABLE void updateData();

private:
    void fillRows();

    QList<ShutdownParamScriptInfoData> m_rows;
    DataClassController *m_dataClasses;
};
