#pragma once

#include <QObject>
#include <QString>

// Spreads the registrations of many agents with their browse master: each
// agent starts from a value derived from its hardware address and steps by
// 500 ms, modulo the largest delay.
class RegisterDelayGenerator : public QObject
{
    Q_OBJECT
public:
    static constexpr quint32 STEP_MS = 500;

    // From the first network interface the system lists (0 without any).
    explicit RegisterDelayGenerator(quint32 maxDelay, QObject *parent = nullptr);
    RegisterDelayGenerator(const QString &hardwareAddress, quint32 maxDelay,
                           QObject *parent = nullptr);

    static quint32 startingDelay(const QString &hardwareAddress, quint32 maxDelay);
    quint32 generate();

private:
    quint32 m_maxDelay;
    quint32 m_delay;
};
