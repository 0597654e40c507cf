#pragma once

#include <QObject>
#include <QString>

// Tells the views where the user's manual lies: beside the working directory,
// whatever the program's own location. Whether the file exists is not checked.
class Manualpathfile : public QObject
{
    Q_OBJECT
public:
    explicit Manualpathfile(QObject *parent = nullptr);

    Q_INVOKABLE QString getPath();
};
