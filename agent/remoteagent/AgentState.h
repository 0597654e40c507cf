#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>

// The browse-master election of one agent. Every notification tick counts
// up; an accepted notice from another agent starts the count again. The
// agent is browse master from its second tick in a row without one, and
// says so at each such tick. A silent agent never counts.
class AgentState : public QObject
{
    Q_OBJECT
public:
    // ownAddress null: every address of this host's interfaces is its own;
    // otherwise only that one (the agent then speaks from it alone).
    explicit AgentState(const QHostAddress &ownAddress = QHostAddress(), QObject *parent = nullptr);

    bool isBrowseMaster() const { return m_count > 1; }
    bool isSilent() const { return m_silent; }
    qint64 count() const { return m_count; }

signals:
    void promotedBrowseMaster();

public slots:
    void update();
    void reset(QString host);
    void setSilent(bool silent);

private:
    // The local address that equals host, or "" when none does.
    QString ownAddressMatching(const QHostAddress &host) const;

    qint64 m_count = 0;
    bool m_silent = false;
    QHostAddress m_ownAddress;
};
