#pragma once

#include <QAbstractListModel>
#include <QStringList>

class DataClassController;

// A fixed list of labels for one choice of the script form, under one role
// (257). The labels stay as stored; the screen translates the codes itself.
class ScriptChoiceModel : public QAbstractListModel
{
    Q_OBJECT
public:
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The first row whose label is `name`, exactly; `notFound()` otherwise.
    Q_INVOKABLE int typeIndex(const QString &name) const;

protected:
    ScriptChoiceModel(const QByteArray &roleName, DataClassController *controller, QObject *parent);
    void setLabels(const QStringList &labels) { m_labels = labels; }
    virtual int notFound() const { return 0; }

private:
    QByteArray m_roleName;
    DataClassController *m_controller;
    QStringList m_labels;
};
