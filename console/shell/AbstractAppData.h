#pragma once

#include <QObject>
#include <QVariant>

// The payload of one application event: an EventData, a DataClass, a
// CommandClass or a plain value, held as one QVariant.
class AbstractAppData : public QObject
{
    Q_OBJECT
public:
    explicit AbstractAppData(QObject *parent = nullptr);
    explicit AbstractAppData(const QVariant &data, QObject *parent = nullptr);

    QVariant getData() const { return m_data; }
    void setData(const QVariant &data) { m_data = data; }

    // Called by the sender once a synchronous delivery has returned.
    virtual void deliveryDone();

private:
    QVariant m_data;
};
