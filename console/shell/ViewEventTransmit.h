#pragma once

#include <QByteArray>
#include <QLatin1String>
#include <QMap>
#include <QObject>
#include <QString>

class InterfaceAppController;

// The QML screens' door to the actions (published as qmlTranse). Each call
// delivers "EVT_ID_RUN" to the named action at once and returns its handled
// flag after the action, and the commands it sent back, have run.
class ViewEventTransmit : public QObject
{
    Q_OBJECT
public:
    // Sends nothing: every method returns false.
    explicit ViewEventTransmit(QObject *parent = nullptr);
    ViewEventTransmit(QLatin1String name, InterfaceAppController *controller,
                      QObject *parent = nullptr);

    Q_INVOKABLE bool sendEvent(QString actionID, QString screenID, QString data);
    // The display action of the screen; false for a screen without one.
    Q_INVOKABLE bool transitionScreen(QString screenID);
    Q_INVOKABLE bool replaceListEvent(QString screenID, QString id, int row);

    // Screen id -> the action that displays it.
    const QMap<QString, QString> &screenTable() const { return m_screens; }

private:
    bool send(const QByteArray &action, const QString &screenID, const QString &data, int row);

    QByteArray m_name; // owned copy: the sender name outlives the caller's text
    InterfaceAppController *m_controller = nullptr;
    QMap<QString, QString> m_screens;
};
