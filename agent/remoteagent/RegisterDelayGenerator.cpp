/*
 * Computes the wait before an agent registers: a start value summed from the text of its hardware
 * address, then a fixed step per call, kept below the maximum by modulo.
 */
#include "RegisterDelayGenerator.h"

#include "RemoteAgentLogger.h"

#include <QNetworkInterface>

namespace {

QString firstHardwareAddress()
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    return interfaces.isEmpty() ? QString() : interfaces.first().hardwareAddress();
}

} // namespace

RegisterDelayGenerator::RegisterDelayGenerator(quint32 maxDelay, QObject *parent)
    : RegisterDelayGenerator(firstHardwareAddress(), maxDelay, parent)
{
}

// The maximum is raised to at least 1, as a modulo by zero is undefined; m_maxDelay is declared
// before m_delay and so is ready for startingDelay.
RegisterDelayGenerator::RegisterDelayGenerator(const QString &hardwareAddress, quint32 maxDelay,
                                               QObject *parent)
    : QObject(parent), m_maxDelay(qMax<quint32>(1, maxDelay)),
      m_delay(startingDelay(hardwareAddress, m_maxDelay))
{
    RemoteAgentLogger::write(QStringLiteral("Register delay initialized : %1").arg(m_delay));
}

quint32 RegisterDelayGenerator::startingDelay(const QString &hardwareAddress, quint32 maxDelay)
{
    const QByteArray bytes = hardwareAddress.toLatin1();
    quint32 sum = 0;
    for (int i = 0; i < bytes.size(); ++i) {
        // Each byte counts as signed, in 32-bit two's complement.
        const quint32 value = quint32(qint32(qint8(bytes.at(i))));
        // The shift makes the position count, and overflow wraps. For "00" the sum is 48 + 96 =
        // 144; with a maximum of 100 the start is 44.
        sum += value << (i % 16);
    }
    return sum % qMax<quint32>(1, maxDelay);
}

quint32 RegisterDelayGenerator::generate()
{
    // With a maximum of 1200, 900 is followed by 200.
    m_delay = (m_delay + STEP_MS) % m_maxDelay;
    RemoteAgentLogger::write(QStringLiteral("Register delay : %1").arg(m_delay));
    return m_delay;
}
