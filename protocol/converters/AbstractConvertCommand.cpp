/*
 * Defines the constructor, which passes the parent to QObject, and the defaulted destructor.
 */
#include "AbstractConvertCommand.h"

AbstractConvertCommand::AbstractConvertCommand(QObject *parent) : QObject(parent) {}

AbstractConvertCommand::~AbstractConvertCommand() = default;
