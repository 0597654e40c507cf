#pragma once

#include <QMap>
#include <QString>

class AbstractConvertCommand;

// Creates one converter of each class, without a parent, and files it under
// the command name whose replies it reads. The caller owns the objects.
// A new converter gets one line here: add<ConvertFooRes>(map, "FOO");
void addReplyConverters(QMap<QString, AbstractConvertCommand *> *map);
