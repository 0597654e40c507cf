#pragma once

#include "BoundChildProcess.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

// Writers of large files in a folder (the data root, so on its file system),
// one file after the other until stopped: a backup or a large copy keeping
// the disk busy. At most two files at a time; each writer ends with the test
// at the latest, and the files go with the load.
class DiskLoad
{
public:
    static constexpr int kWriters = 2;

    // ddOptions: how the files are written ("conv=fsync", "oflag=direct");
    // fileMiB: each file's size, at least twice the first part busy() waits
    // for.
    DiskLoad(const QString &dir, const QStringList &ddOptions, int fileMiB = 1024)
    {
        for (int i = 0; i < kWriters; ++i) {
            files << dir + "/load-" + QString::number(i);
            auto writer = std::make_unique<BoundChildProcess>();
            writer->setProgram(QStringLiteral("dd"));
            writer->setArguments(QStringList{"if=/dev/zero", "of=" + files.last(), "bs=1M",
                                             "count=" + QString::number(fileMiB), "status=none"} +
                                 ddOptions);
            writer->setStandardOutputFile(QProcess::nullDevice());
            QProcess *started = writer.get();
            QObject::connect(started, qOverload<int, QProcess::ExitStatus>(&QProcess::finished),
                             [this, started] {
                                 if (!stopping)
                                     started->start();
                             });
            writer->start();
            writers.push_back(std::move(writer));
        }
    }
    ~DiskLoad()
    {
        stopping = true;
        for (const auto &writer : writers) {
            writer->kill();
            writer->waitForFinished(5000);
        }
        for (const QString &file : files)
            QFile::remove(file);
    }
    DiskLoad(const DiskLoad &) = delete;
    DiskLoad &operator=(const DiskLoad &) = delete;

    bool running() const
    {
        for (const auto &writer : writers) {
            if (writer->state() == QProcess::NotRunning)
                return false;
        }
        return true;
    }
    // Whether every writer has written a first part of its file: the disk
    // is busy from then on.
    bool busy() const
    {
        for (const QString &file : files) {
            if (QFileInfo(file).size() < kFirstPart)
                return false;
        }
        return true;
    }

private:
    static constexpr qint64 kFirstPart = 64 << 20;

    std::vector<std::unique_ptr<BoundChildProcess>> writers;
    QStringList files;
    bool stopping = false;
};
