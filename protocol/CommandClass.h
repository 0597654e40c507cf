#pragma once

#include <QDataStream>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

// One agent command as the console sees it: name, serving component, up to
// three arguments, the result and the values of its items and lists. A Qt
// object with value behaviour: copies take the data fields, never the
// object's identity or parent.
class CommandClass : public QObject
{
    Q_OBJECT
public:
    explicit CommandClass(QObject *parent = nullptr);
    CommandClass(QString commandName, QString itemName, QString destination,
                 QObject *parent = nullptr);
    CommandClass(const CommandClass &other, QObject *parent = nullptr);
    ~CommandClass() override;

    CommandClass &operator=(const CommandClass &other);
    void setValues(const CommandClass &other);
    void setItemOrderList(QList<QString> order);

    static QDataStream &setValuesFromDataStream(QDataStream &stream, const CommandClass *record);
    static QDataStream &getValuesFromDataStream(QDataStream &stream, CommandClass *record);

    // Bits of sendFlags.
    static constexpr qint32 SEND_ARGUMENTS = 1;
    static constexpr qint32 SEND_ITEMS = 2;

    // Declaration order is the stream order.
    QString commandName;
    QString itemName;
    QString destination;
    qint32 reservedNumber = 0;
    QString reservedText;
    QVariant argument1;
    QVariant argument2;
    QVariant argument3;
    QVariant result;
    qint32 sendFlags = 0;
    QList<QString> itemOrder;
    QMap<QString, QVariant> itemMap;
    QMap<QString, QList<QVariant>> listMap;
};

QDataStream &operator<<(QDataStream &stream, const CommandClass &record);
QDataStream &operator<<(QDataStream &stream, const CommandClass *record);
QDataStream &operator>>(QDataStream &stream, CommandClass &record);
QDataStream &operator>>(QDataStream &stream, CommandClass *record);

Q_DECLARE_METATYPE(CommandClass)
