#pragma once

#include <QMutex>
#include <QThread>

// Reads every readable setting of a newly opened UPS once, on a thread of its own,
// so that the library's response cache holds them when the main thread adopts the
// connection. Reports once per run with completeGetProperty.
class UPSDataThread : public QThread
{
    Q_OBJECT
public:
    explicit UPSDataThread(QObject *parent = nullptr);

    // False while running or after a stop request; else starts reading the handle.
    bool startGetProperty(void *handle);
    void stopGetProperty();
    // The handle after a complete walk (a stop counts as complete), -1 otherwise.
    void *getGetPropertyResult() const { return m_getPropertyResult; }

signals:
    void completeGetProperty(int result);

protected:
    void run() override;

private:
    bool stopRequested() const;
    int getProperty(void *handle);

    void *m_targetHandle;
    mutable QMutex m_mutex;
    bool m_stopFlag = false;
    void *m_getPropertyResult;
};
