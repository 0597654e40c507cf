#pragma once

#include <QObject>

#include <string>

class CommandClass;

// Base of the reply converters: one object per console command, shared by
// every request and holding no state. convert() reads the component's reply
// text and writes the result, items and item lists into the command (a copy
// of the console's request, which goes back to the console as the converter
// leaves it). It returns true when the reply had the layout the converter
// reads; the command's own success is its result code.
//
// Converters are not written against this class directly but on the readers
// below it (GroupReplyConverter, ListReplyConverter; ReplyReader for the
// reading itself). See GroupReplyConverter.h for how a converter is written
// and ReplyConverterRegistry.cpp for where it is registered.
class AbstractConvertCommand : public QObject
{
    Q_OBJECT
public:
    explicit AbstractConvertCommand(QObject *parent = nullptr);
    ~AbstractConvertCommand() override;

    virtual bool convert(std::string reply, CommandClass &command) = 0;
};
