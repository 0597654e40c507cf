#pragma once

#include "script/ScriptFilePathData.h"

#include <QAbstractListModel>
#include <QList>

class DataClassController;

// The agent's dialogue files from the last "GET_SCRIPT_LIST", in its order
// ("scriptFilePathModel" in QML): the only names the script editor offers.
class ScriptFilePathModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        PathRole = Qt::UserRole + 1
    };

    explicit ScriptFilePathModel(DataClassController *controller, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE QVariant get(int row) const;
    Q_INVOKABLE int getMaxRow() const;
    Q_INVOKABLE void updateData();

private:
    void initalize();

    DataClassController *m_controller;
    QList<ScriptFilePathData> m_rows;
};
